// The standard shuffles that ship with the program, played as a fresh program folder holds them:
// the Real Shuffle simulator runs each on a shoe of its own deck count, every hand shuffle is used
// (none fails) and every shoe holds each of its cards exactly once.
#include <algorithm>
#include <filesystem>

#include "shuffle/library.h"
#include "tracking_fixture.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

TEST_F(TrackingTest, EveryShippedShufflePlaysWithItsCardsConserved)
{
    const fs::path shipped = cfg::ShippedFolder(KELVANE_SOURCE_DIR);
    const std::vector<ShuffleFileEntry> shuffles = ListShuffles(shipped);
    ASSERT_GE(shuffles.size(), 6u);
    ASSERT_TRUE(std::any_of(shuffles.begin(), shuffles.end(), [](const ShuffleFileEntry& e) { return e.number == 0; }));
    for (const ShuffleFileEntry& e : shuffles) {
        SCOPED_TRACE(e.fileName);
        fs::copy_file(shipped / e.fileName, dir / e.fileName, fs::copy_options::overwrite_existing);
        ShuffleRecord rec;
        ASSERT_TRUE(ReadShuffleFile(dir / e.fileName, rec).ok());
        const int decks = rec.Amount(1);
        ASSERT_TRUE(decks >= 1 && decks <= 8);

        Seat({1, 2});
        sp.setDecks(static_cast<uint8_t>(decks));
        Shoe(4 * decks, 16 * decks);
        sp.setShufflePoint(static_cast<int16_t>(52 * decks / 4));
        sp.setSimType(4);  // Real Shuffle
        sp.setShuffleNo(e.number);
        sp.setShufflesBeforeNewDecks(100000);  // hand shuffles only, after the first new decks
        sp.setCutChoice(0);                    // random cut
        auto z = Engine(e.number + 3);
        TrackLoop l(*z);
        const int32_t N = z->config.ShoeSize;
        ASSERT_EQ(N, 52 * decks);
        std::vector<int16_t> full(z->track.OrderedIds.begin() + 1, z->track.OrderedIds.begin() + N + 1);
        std::sort(full.begin(), full.end());
        const auto& pots = z->stats.seat.zMiscPots;
        int32_t seen = z->xnumshuffle;
        int shuffles = 0;
        for (int round = 0; round < 3000 && shuffles < 40; ++round) {
            l.loop.PlayRound();
            if (z->xnumshuffle == seen)
                continue;
            seen = z->xnumshuffle;
            ++shuffles;
            std::vector<int16_t> shoe(z->trackState.CardId.begin() + 1, z->trackState.CardId.begin() + N + 1);
            std::sort(shoe.begin(), shoe.end());
            ASSERT_EQ(shoe, full) << "after shuffle " << shuffles;
        }
        EXPECT_GE(shuffles, 10);
        EXPECT_EQ(pots[9], 0);               // no hand shuffle failed
        EXPECT_GE(pots[8], shuffles - 1);    // all but the first new decks were hand shuffles
    }
}

} // namespace
} // namespace kel::test
