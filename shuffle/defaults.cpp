/*
 * Moves shuffle settings between two stored records and one ShuffleDefaults value, and turns typed
 * riffle percentages into numbers. Read fills the value from both records, while saving is split:
 * StoreControls writes everything except the riffle percentages, which StoreRiffle writes alone.
 * ParseRiffleRows checks the text cells and changes only the riffle arrays of its output.
 */
#include "shuffle/defaults.h"

#include "base/boxnumber.h"
#include "base/vbnum.h"

namespace kel {

ShuffleDefaults ShuffleDefaults::Read(const UserSettingsRecord& us, const SimParamRecord& param)
{
    ShuffleDefaults d;
    d.grabMode = us.GrabMode();
    d.grabPlusMinus = us.GrabPlusMinus();
    d.topStripCards = us.TopStripCards();
    d.bottomStripCards = us.BottomStripCards();
    d.stripPlusMinus = us.StripPlusMinus();
    d.plugMode = us.PlugMode();
    d.plugPlusMinus = us.PlugPlusMinus();
    d.neatPiles = us.NeatPiles() != 0;
    d.matchUnevenGrabs = param.MatchUnevenGrabs() != 0;
    // The record holds the opposite sense, so zero here reads as true; StoreControls inverts it
    // again.
    d.seat1DiscardedLast = param.Seat1NotLast() == 0;
    d.dealerInOrder = param.DealerInOrder() != 0;
    bool unset = true;
    for (size_t i = 0; i < 4; ++i) {
        d.riffle[i] = us.RifflePercent(i);
        d.riffleEnd[i] = us.RiffleEndPercent(i);
        unset = unset && d.riffle[i] == 0;
    }
    // Four zero shares mean nothing was stored, as a valid row must total 100. The end row may be
    // all zero, so it stays as read.
    if (unset)
        d.riffle = {80, 17, 3, 0};
    return d;
}

void ShuffleDefaults::StoreControls(UserSettingsRecord& us, SimParamRecord& param) const
{
    us.setGrabMode(grabMode);
    us.setGrabPlusMinus(grabPlusMinus);
    us.setTopStripCards(topStripCards);
    us.setBottomStripCards(bottomStripCards);
    us.setStripPlusMinus(stripPlusMinus);
    us.setPlugMode(plugMode);
    us.setPlugPlusMinus(plugPlusMinus);
    // True is written as -1, though Read accepts any nonzero value.
    us.setNeatPiles(neatPiles ? -1 : 0);
    param.setMatchUnevenGrabs(matchUnevenGrabs ? -1 : 0);
    param.setSeat1NotLast(seat1DiscardedLast ? 0 : -1);
    param.setDealerInOrder(dealerInOrder ? -1 : 0);
}

void ShuffleDefaults::StoreRiffle(UserSettingsRecord& us) const
{
    for (size_t i = 0; i < 4; ++i) {
        us.setRifflePercent(i, riffle[i]);
        us.setRiffleEndPercent(i, riffleEnd[i]);
    }
}

Status ParseRiffleRows(const std::array<std::string, 4>& percent, const std::array<std::string, 4>& end,
                       ShuffleDefaults& out)
{
    for (const auto* row : {&percent, &end})
        for (const std::string& cell : *row)
            if (!IsBoxNumeric(cell))
                return Status::Error("Invalid character in Riffle array.");

    std::array<double, 4> p{}, e{};
    double sumP = 0, sumE = 0;
    for (size_t i = 0; i < 4; ++i) {
        // Rounding comes before summing, so 79.5, 17.5, 3, 0 becomes 80, 18, 3, 0 and fails at
        // 101.
        p[i] = RoundHalfEven(BoxVal(percent[i]));
        e[i] = RoundHalfEven(BoxVal(end[i]));
        sumP += p[i];
        sumE += e[i];
    }
    // A cell outside 0..100 is no share of drops (a negative one would let another exceed 100 and
    // still add up); it is named before the sums it spoils.
    for (size_t i = 0; i < 4; ++i)
        if (p[i] < 0 || p[i] > 100 || e[i] < 0 || e[i] > 100)
            return Status::Error("Riffle percents must lie between 0 and 100.");
    if (sumP != 100)
        return Status::Error("Riffle percents do not add to 100%");
    if (sumE != 100 && sumE != 0)
        return Status::Error("Riffle End percents do not add to 100% or 0%");
    // Assigned only after every check, so an error leaves the caller's values intact; 0 to 100
    // fits int16_t.
    for (size_t i = 0; i < 4; ++i) {
        out.riffle[i] = static_cast<int16_t>(p[i]);
        out.riffleEnd[i] = static_cast<int16_t>(e[i]);
    }
    return Status::Ok();
}

} // namespace kel
