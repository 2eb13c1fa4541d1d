// The Vantor build's DoSim: 2 x QVNTop halves of eight blocks of 62,500 standard rounds, each
// filed into the Vantor cells, with three yields per half, an early stop once the sampled cells
// hold enough rounds, and the bottom search when asked for.
#include "engine/vantor_loop.h"

#include <algorithm>
#include <limits>

#include "engine/roundstats.h"

namespace kel {

VantorCall::VantorCall(ZrG& engine) : z(engine), loop(engine)
{
    SimConfig& c = z.config;
    SetupTables& t = z.tables;

    // The Vantor tables follow the true count of every round; nothing detailed is collected.
    z.Mass = 0;
    z.CBI = 0;

    layout.first = t.VantorFirstIndex;
    layout.extended = t.VantorTableSize == vantor::kCellsExtended;
    layout.size = layout.extended ? vantor::kCellsExtended : vantor::kCells;
    layout.oneDeck = c.ShoeSize == 52;
    layout.zone = vantor::ZoneFor(c.ShoeSize, c.MaxPlayers);
    findBot = z.FindBot != 0;

    // The zone's cut holds for the whole call (the shuffle test compares the next position with
    // the first one from which no round starts), and the table keeps one size.
    savedCut_ = c.CutPosition;
    savedMinPlayers_ = c.MinPlayers;
    c.CutPosition = layout.zone.lastStart + 1;
    c.MinPlayers = c.MaxPlayers;

    loop.BeginCall();
    LoopSettings& s = loop.s;
    s.sdOn = false;
    s.betByRC = false;
    s.entryExit = false;
    s.cbi = false;
    s.inferenceData = false;
    s.roundsPlusPlayers = false;
    t.PlayStatus = 0;
    z.round.WorkingCut = c.CutPosition;
    z.log.Stop();

    z.stats.qv.zQVNocc.clear();
    z.stats.qv.zQVNwl.clear();
    z.stats.qv.zQVNwlsq.clear();
}

void VantorCall::PlayRound()
{
    // The shuffle comes first so that the round's first position is known; the round's own
    // shuffle test then finds nothing to do.
    if (loop.NeedsShuffle())
        loop.Shuffle();
    const int32_t position = loop.cp_;
    loop.PlayRound();
    if (loop.sitOut)
        return;
    lastIndex = loop.statsIndex;
    lastPosition = position;
    lastRoundInShoe = z.round.RoundInShoe;
    lastTenths = loop.RoundResult;  // the round's total with insurance, per unit of bet
    vantor::FileRound(layout, z.stats.qv, sums, lastIndex, position, lastRoundInShoe, lastTenths);
    if (findBot)
        vantor::FileBottom(layout, sums, lastIndex, position, lastRoundInShoe, lastTenths);
}

bool VantorCall::StopEarly() const
{
    return vantor::StopCellRounds(z.stats.qv.zQVNocc.v.data()) > static_cast<int64_t>(z.QVNTop) * 500000;
}

void VantorCall::Finish(bool bottomSearch)
{
    vantor::FinishCall(layout, z.stats, sums);
    if (bottomSearch)
        BottomSearch(z);
    z.config.CutPosition = savedCut_;
    z.config.MinPlayers = savedMinPlayers_;
    z.log.EndCall();
}

void DoSimVantor(ZrG& z)
{
    if constexpr (!kVantorBuild)
        return;
    VantorCall call(z);
    const bool findBot = call.findBot;
    const int64_t halves = z.QVNTop > 0 ? 2 * static_cast<int64_t>(z.QVNTop) : 0;
    auto setRounds = [&](int64_t n) {
        z.Rounds = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    };
    if (z.config.ShoeSize < 1) {
        setRounds(0);
        call.Finish(findBot);
        return;
    }
    for (int64_t half = 1; half <= halves; ++half) {
        for (int block = 1; block <= kBlocksPerHalf; ++block) {
            call.BeginBlock(block);
            for (int i = 0; i < kRoundsPerBlock; ++i)
                call.PlayRound();
            if (block == 1 || block == 3 || block == 5)
                z.Yield();
            if (z.Abort != 0) {
                setRounds(block * kRoundsPerBlock + (half - 1) * kBlocksPerHalf * kRoundsPerBlock);
                call.Finish(false);
                return;
            }
        }
        if (call.StopEarly()) {
            setRounds(half * kBlocksPerHalf * kRoundsPerBlock);
            call.Finish(findBot);
            return;
        }
    }
    setRounds(halves * kBlocksPerHalf * kRoundsPerBlock);
    call.Finish(findBot);
}

} // namespace kel
