#include "engine/config.h"

namespace kel {

namespace {
constexpr int Cell(int upCard, int column) { return 30 * (upCard - 1) + column; }

void Mark(std::array<int16_t, 301>& t, int fromCol, int toCol, int fromUp, int toUp, int16_t value = -1)
{
    for (int c = fromCol; c <= toCol; ++c)
        for (int u = fromUp; u <= toUp; ++u)
            t[Cell(u, c)] = value;
}
} // namespace

void OtherPlayerTables::Build(int style)
{
    // Every entry is rebuilt, so a style used in an earlier run leaves nothing behind.
    OtherSoftHit.fill(0);
    OtherHardHit.fill(0);
    OtherHardDouble.fill(0);
    OtherSplit.fill(0);

    // Up cards run 1 (ace) to 10; "7..Ace" is 7..10 and 1.
    Mark(OtherSoftHit, 2, 7, 1, 10);
    Mark(OtherSoftHit, 8, 8, 9, 10);
    Mark(OtherSoftHit, 8, 8, 1, 1);

    Mark(OtherHardHit, 2, 11, 1, 10);
    Mark(OtherHardHit, 12, 12, 2, 3);
    Mark(OtherHardHit, 12, 16, 7, 10);
    Mark(OtherHardHit, 12, 16, 1, 1);

    Mark(OtherHardDouble, 11, 11, 2, 10);
    Mark(OtherHardDouble, 10, 10, 2, 9);
    Mark(OtherHardDouble, 9, 9, 3, 6);

    Mark(OtherSplit, 1, 1, 1, 10);
    Mark(OtherSplit, 8, 8, 1, 10);
    Mark(OtherSplit, 2, 3, 4, 7);
    Mark(OtherSplit, 6, 6, 3, 6);
    Mark(OtherSplit, 7, 7, 2, 7);
    Mark(OtherSplit, 9, 9, 2, 6);
    Mark(OtherSplit, 9, 9, 8, 9);

    if (style == 1) {  // mimic the dealer
        Mark(OtherHardHit, 12, 16, 1, 10);
        Mark(OtherSoftHit, 1, 8, 1, 10);
    } else if (style == 2) {  // never bust
        Mark(OtherHardHit, 12, 16, 1, 10, 0);
    }
}

} // namespace kel
