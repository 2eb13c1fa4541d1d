/*
 * Checks the text of a plug dialog's cells and turns up to four rows into plugs with a percentage,
 * a position and a card count. PlugCellValue handles one cell; ComputePlugs takes the rows as
 * numbers and returns the plugs worked out so far, with the reason if they are refused.
 */
#include "shuffle/stepdialogs.h"

#include <cmath>
#include <cstdlib>

#include "base/boxnumber.h"
#include "base/vbnum.h"

namespace kel {

namespace {

int Nearest(double v) { return static_cast<int>(RoundHalfEven(v)); }

} // namespace

std::optional<std::optional<int>> PlugCellValue(const std::string& text)
{
    // Accepted with no number, the empty inner value made in place: g++ takes a copy of an empty
    // optional for a read of its unset value.
    if (text.empty())
        return std::optional<std::optional<int>>(std::in_place);
    std::string t;
    for (char c : text)
        if (c != '%')
            t += c;
    if (!IsBoxNumeric(t))
        return std::nullopt;
    // The cap comes before the conversion to int, so a huge number gives 32767. "-12.7%" gives 12.
    const double v = std::fabs(std::trunc(BoxVal(t)));
    return std::optional<int>(static_cast<int>(std::min(v, 32767.0)));
}

PlugAnswer ComputePlugs(int grabbed, int left, bool grabByCards, bool plugByCards, const std::vector<PlugRow>& rows)
{
    PlugAnswer out;
    const int T = grabbed + left;
    const int n = static_cast<int>(rows.size());
    if (T <= 0 || n < 1 || n > 4) {
        out.refusal = "There are no cards to plug.";
        return out;
    }
    int L = T, G = 0, P = 0;
    for (int i = 0; i < n; ++i) {
        PlugRow row = rows[i];
        if (row.position > 32000)
            row.position = 32000;
        if (i == n - 1 && !row.grab)
            row.grab = grabByCards ? T - G : 100 - G;
        const int grab = row.grab.value_or(0);
        G = Nearest(G + grab);
        PlugResult r;
        if (grabByCards) {
            r.percent = Nearest(G * 100.0 / T);
        } else {
            if (100 - P <= 0) {
                out.refusal = "You are grabbing more than 100% from the from-pile";
                return out;
            }
            // The share is taken of what earlier plugs left. Rows of 50, 25 and an empty one on 52
            // cards give 50, then 25 of 50 = 50, then 25 of 25 = 100 percent: 26, 13 and 13 cards.
            r.percent = Nearest(grab * 100.0 / (100 - P));
        }
        P = Nearest(P + grab);
        r.position = row.position;
        int C = grabByCards ? grab : Nearest(L * r.percent / 100.0);
        // A remainder of one or two cards goes with this plug; a count above L is cut to L the
        // same way.
        if (L - C < 3)
            C = L;
        r.cards = C;
        L -= C;
        out.plugs.push_back(r);
        if (!plugByCards && row.position > 100) {
            out.refusal = "You cannot have a number greater than 100%";
            return out;
        }
        if (grab == 0) {
            out.refusal = "Every plug must take some of the from-pile";
            return out;
        }
    }
    // Only a multi-plug has to use up the from-pile; a single plug may leave part of it.
    if (grabByCards ? G > T : G > 100)
        out.refusal = grabByCards ? "You are grabbing more cards from the from-pile than are in the from-pile"
                                  : "You are grabbing more than 100% from the from-pile";
    else if ((grabByCards ? G < T : G < 100) && n > 1)
        out.refusal = "A multi-plug must use all of the from-pile";
    return out;
}

} // namespace kel
