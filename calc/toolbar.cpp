/*
 * Works out the command bar's texts, offered tools and refusals from plain values, scaling a
 * seat's totals to 100 hands played or 100 rounds dealt.
 */
#include "calc/toolbar.h"

#include <cmath>

#include "base/format.h"

namespace kel::calc {

std::optional<SeatFigures> SeatFiguresText(const SeatResults& seat, bool handsPlayed)
{
    if (!(seat.rounds > 0))
        return std::nullopt;
    const double played = seat.rounds - seat.sitOut;
    const double share = played / seat.rounds;
    SeatFigures out;
    if (seat.count != 0) {
        // Dividing the squares by 100 turns tenths of a unit into units, and count / 100 scales
        // the variance to 100 hands. Per rounds dealt the variance is also multiplied by share, so
        // a share of 0.25 halves the deviation.
        if (handsPlayed)
            out.sd = Format(std::sqrt((seat.squares / 100) / (seat.count / 100)), "0.###");
        else
            out.sd = Format(std::sqrt((seat.squares / 100) / (seat.count / (share * 100))), "###0.####");
    }
    const double f = handsPlayed ? 1 : share;
    const double w = played != 0 ? seat.won / 100 / played * f : 0;
    out.winRate = Format(w * 1000, "0.####");
    return out;
}

std::array<bool, 7> PlayerTools(int16_t simType, int seatCount, const std::array<int16_t, 7>& seatsPerPlayer)
{
    const int n = (simType == 1 || simType == 4) ? seatCount : 1;
    std::array<bool, 7> on{};
    for (int k = 0; k < 7; ++k)
        on[k] = k < n;
    int c = 0;
    // c is the zero-based first seat of the current player: with 3 seats at c = 0, on[1] and on[2]
    // go false and c moves to 3. The walk limit ends the loop even if an entry of 0 leaves c in
    // place.
    for (int walk = 0; walk < n && c < n && c < 7; ++walk) {
        const int k = seatsPerPlayer[c];
        for (int seat = c + 2; seat <= c + k && seat <= 7; ++seat)
            on[seat - 1] = false;
        c += k;
    }
    return on;
}

std::optional<std::string> ChartRefusal(const std::string& tool, const std::string& currentTool)
{
    if (tool.find('/') != std::string::npos && currentTool != "Risk")
        return "To use the Risk-based charts, you must first enter the top GOAL calculator.";
    if (tool == "Actual Results Chart" && currentTool != "Actual")
        return "To use the Actual Results Chart, you must first enter the Actual calculator.";
    if (tool == "Range Chart" && currentTool != "Range")
        return "To use the Range Results Chart, you must first enter the Range calculator under Results.";
    return std::nullopt;
}

} // namespace kel::calc
