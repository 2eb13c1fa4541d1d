// Statistics of a multi-seat round: the filing of one seat on its own (tests) and the squared
// results of players who hold several seats. The filing of every seat: multiseat_filing.h.
#include <algorithm>

#include "engine/multiseat_filing.h"

namespace kel {

void MultiSeatLoop::FileSeat(int s)
{
    FileSeatInline(s);
}

void MultiSeatLoop::FileSquares()
{
    // Per player: R the results per unit of all his hands, B the bet of his main seat; filed at
    // his main seat's true-count row.
    TrueCountStats& tc = st.tc;
    for (int s = 0; s < n;) {
        int e = s + 1;
        while (e < n && seat[e].multiHand)
            ++e;
        int64_t R = 0;
        for (int q = s; q < e; ++q)
            if (r[q].bet > 0)
                R += r[q].roundResult;
        if (r[s].bet > 0 && R != 0) {
            const auto t = static_cast<size_t>(r[s].tcRow);
            const double R2 = static_cast<double>(R * R);
            const double B = r[s].bet;
            tc.zxsttccntsqn[t] += R2;
            tc.zxsttccntsqr[t] += R2 * B * B;
        }
        s = e;
    }
}

} // namespace kel
