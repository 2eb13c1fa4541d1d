/*
 * Fills the main grid with one row per seat of special wins, blackjacks and longest streaks.
 * ShowStats calls it through the registry after giving the grid default looks, so the layout set
 * here replaces those defaults before the figures go in.
 */
#include "stats/notablehands.h"

#include <string>

namespace kel {

void BuildSpecialHands(const StatsInput& in, StatsDisplay& d)
{
    TableModel& g = d.main;
    g.setFixed(2, 1);
    g.resize(9, 11);
    g.paint(2, 1, 8, 10, CellLook{colour::White, colour::Black, std::nullopt});

    const double w = in.view.gridWidthPx;
    const double p = in.view.twipsPerPixel;
    // The pixel adjustments nearly cancel: -20 for column 0, +60 over columns 1 to 6 and -44 over
    // 7 to 10 leave the table 4 pixels narrower than the grid.
    g.setColWidth(0, WidthTwips(w / 11 * p - 20 * p));
    for (int c = 1; c <= 10; ++c)
        g.setColWidth(c, WidthTwips(w / 11 * p + (c <= 6 ? 10 : -11) * p));
    // ShowStats centres only columns 1 to 6.
    for (int c = 7; c <= 10; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);

    static const char* const kGroups[] = {"", "5/6 Card Wins", "5/6 Card Wins", "3 Card Seq.", "3 Card Seq.",
                                          "Blackjacks", "Blackjacks", "Streaks", "Streaks", "Streaks", "Streaks"};
    static const char* const kHeads[] = {"Seat", "Unbust", "21", "6-7-8", "7-7-7", "Total",
                                         "Suited", "Win", "Lose", "Tie", "BJ"};
    WriteHeadingRows(g, kGroups, kHeads);
    // Seat numbers fill every row, even in the all-seats view, where rows after the first get no
    // figures.
    for (int s = 0; s < kSeats; ++s)
        g.setText(s + 2, 0, std::to_string(s + 1));
    g.setMergeRow(0, true);

    // Every row's own figures: the seat views add nothing into these arrays. The all-seats view
    // shows row 0 alone; the rows are players, so the multi-hand view shows every row.
    const ResultSet& r = in.perSeat;
    const int seats = in.view.seatView == SeatView::AllSeats ? 1 : kSeats;
    auto sng = [&](double v) { return FmtSng(static_cast<float>(v), in.fmt); };
    // A zero streak leaves its cell blank.
    auto streak = [](int64_t v) { return v != 0 ? std::to_string(v) : std::string(); };
    for (int s = 0; s < seats; ++s) {
        const int row = s + 2;
        g.setText(row, 1, sng(r.Result036(s)));
        g.setText(row, 2, sng(r.Result037(s)));
        g.setText(row, 3, sng(r.Result038(s)));
        g.setText(row, 4, sng(r.Result039(s)));
        g.setText(row, 5, sng(r.Result010(s)));
        g.setText(row, 6, FmtLng(static_cast<int32_t>(r.Result040(s)), in.fmt));
        g.setText(row, 7, streak(r.Result025(s)));
        g.setText(row, 8, streak(r.Result026(s)));
        g.setText(row, 9, streak(r.Result027(s)));
        g.setText(row, 10, streak(r.Result028(s)));
    }
}

} // namespace kel
