/*
 * Converts a seat's betting side count between record units and cell texts. Card values are
 * divided by 10 for display and multiplied by 10 again when stored, while the initial count is not
 * scaled.
 */
#include "setup/betsidecount.h"

#include <algorithm>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"

namespace kel::custom {

namespace {

// Card 3 of seat 2 is element 23; a seat outside 0 to 6 is held at the nearest end.
size_t At(int card, int seat) { return static_cast<size_t>(7 * card + std::clamp(seat, 0, 6)); }

double Held(const std::string& text)
{
    const double v = IsBoxNumeric(text) ? BoxVal(text) : 0;
    return std::clamp<double>(v, -kSideCountLimit, kSideCountLimit);
}

} // namespace

SideCountCells BetSideCountCells(const SimSetupRecord& setup, int seat)
{
    SideCountCells cells;
    for (int c = 1; c <= 10; ++c)
        cells[static_cast<size_t>(c)] = BoxText(SingleText(static_cast<float>(setup.BetSCValues(At(c, seat))) / 10.0f));
    cells[11] = std::to_string(setup.BetSCInitial(static_cast<size_t>(std::clamp(seat, 0, 6))));
    return cells;
}

std::optional<std::string> ValidateSideCountCell(const std::string& text)
{
    if (text.empty())
        return text;
    if (!IsBoxNumeric(text))
        return std::nullopt;
    // Cuts toward zero, so "-2.7" becomes "-2". The clamp keeps the conversion to long long
    // defined for huge numbers.
    const double whole = Fix(BoxVal(text));
    return std::to_string(static_cast<long long>(std::clamp<double>(whole, -1e15, 1e15)));
}

void StoreBetSideCount(const SideCountCells& cells, int seat, SimSetupRecord& setup)
{
    for (int c = 1; c <= 10; ++c)
        setup.setBetSCValues(At(c, seat), CIntClamped(Held(cells[static_cast<size_t>(c)]) * 10));
    setup.setBetSCInitial(static_cast<size_t>(std::clamp(seat, 0, 6)), CIntClamped(Held(cells[11])));
}

} // namespace kel::custom
