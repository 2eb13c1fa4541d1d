// Set-ups of the shipped sample configuration (Basic High-Low, six decks) with one thing changed:
// a seat's index range that holds every index of the strategy plays exactly as no range, a narrow
// range leaves the fixed plays of the strategy as they are, and a strategy that needs more table
// sets than the playing tables hold is refused with a message.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "tests/shippedfolder.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = "Simple Sample Configuration";

class SampleSetUp : public test::ShippedFolderTest {
protected:
    SampleSetUp() : ShippedFolderTest("kelvane_sample_setup_") {}

    using Change = std::function<void(SimParamRecord&, SimSetupRecord&)>;

    // The sample configuration changed by `change`, written as "Changed"; the engine is seeded with
    // `seed` and set up from it. `ok` tells whether the set-up succeeded.
    std::unique_ptr<ZrG> Engine(const Change& change, uint64_t seed, bool* ok = nullptr)
    {
        SimParamRecord sp;
        SimSetupRecord ss;
        EXPECT_TRUE(ReadRecord(dir_ / (std::string(kSample) + ".zra"), 1, sp).ok());
        EXPECT_TRUE(ReadRecord(dir_ / (std::string(kSample) + ".cfa"), 1, ss).ok());
        change(sp, ss);
        EXPECT_TRUE(WriteRecord(dir_ / "Changed.zra", 1, sp).ok());
        EXPECT_TRUE(WriteRecord(dir_ / "Changed.cfa", 1, ss).ok());
        auto z = std::make_unique<ZrG>();
        z->Path = dir_.string() + "/";
        z->InitSeeded(seed);
        const bool set = z->NewSim("Changed");
        if (ok)
            *ok = set;
        else
            EXPECT_TRUE(set) << z->LastError();
        return z;
    }

    // The sample configuration with the seat's index range set (or not).
    std::unique_ptr<ZrG> Ranged(bool rangeOn, int upper, int lower, uint64_t seed)
    {
        return Engine(
            [&](SimParamRecord&, SimSetupRecord& ss) {
                for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat) {
                    ss.setIndexSet(seat, rangeOn);
                    ss.setIndexHigh(seat, static_cast<int16_t>(upper));
                    ss.setIndexLow(seat, static_cast<int16_t>(lower));
                }
            },
            seed);
    }

};

// The cell of hand value t against up card `up` (ace 1) in set 0.
int Cell(int up, int t) { return 30 * (up - 1) + t; }

TEST_F(SampleSetUp, ARangeHoldingEveryIndexPlaysAsNoRange)
{
    // Basic High-Low keeps its indexes within -2..+5.
    auto plain = Ranged(false, 99, -99, 11);
    auto ranged = Ranged(true, 6, -5, 11);
    plain->DoSim();
    ranged->DoSim();
    ASSERT_EQ(plain->Rounds, ranged->Rounds);
    for (int i = 0; i < 81; ++i) {
        ASSERT_EQ(plain->zxsttccntocc(i), ranged->zxsttccntocc(i)) << "rounds at true-count index " << i;
        ASSERT_EQ(plain->zxsttccnttwl(i), ranged->zxsttccnttwl(i)) << "result at true-count index " << i;
        ASSERT_EQ(plain->zxsttccntDD(i), ranged->zxsttccntDD(i)) << "doubles at true-count index " << i;
        ASSERT_EQ(plain->zxsttccntINS(i), ranged->zxsttccntINS(i)) << "insurances at true-count index " << i;
    }
}

TEST_F(SampleSetUp, ANarrowRangeKeepsTheFixedPlays)
{
    auto z = Ranged(true, 3, -3, 11);
    const SetupTables& t = z->tables;
    // Count indexes run 0..80 (true count + 40): a threshold above 80 never acts, below 0 always.
    struct Case { const char* what; const std::array<int16_t, kPlayCells>* table; int cell; int lowest, highest; };
    const Case cases[] = {
        {"hard 8 v 5 never doubles", &t.HardDoubleTable, Cell(5, 8), 81, 32767},
        {"hard 11 v 6 always doubles", &t.HardDoubleTable, Cell(6, 11), -32768, -1},
        {"hard 17 v ten always stands", &t.HardHitTable, Cell(10, 17), -32768, -1},
        {"hard 12 v ten never stands", &t.HardHitTable, Cell(10, 12), 81, 32767},
        {"16 v ten stands from 0", &t.HardHitTable, Cell(10, 16), 40, 40},
        {"12 v 5 stands from -2", &t.HardHitTable, Cell(5, 12), 38, 38},
        {"15 v ten (+4) is out of range: never stands", &t.HardHitTable, Cell(10, 15), 81, 32767},
        {"16 v 9 (+5) is out of range: never stands", &t.HardHitTable, Cell(9, 16), 81, 32767},
    };
    for (const Case& c : cases) {
        const int v = (*c.table)[static_cast<size_t>(c.cell)];
        EXPECT_TRUE(v >= c.lowest && v <= c.highest) << c.what << ": threshold " << v;
    }
}

// The shipped strategies carry the surrender of pairs by their own rows: in a six-deck game whose
// dealer hits soft 17 the sample strategy surrenders 8,8 against an ace (its total 16 surrenders
// there too); where he stands on soft 17 the eights are split.
TEST_F(SampleSetUp, PairSurrenderReachesThePlayingTables)
{
    for (bool h17 : {false, true}) {
        SCOPED_TRACE(h17 ? "H17" : "S17");
        auto z = Engine([&](SimParamRecord& sp, SimSetupRecord&) { sp.setH17(h17 ? 1 : 0); }, 11);
        const SetupTables& t = z->tables;
        EXPECT_LT(t.SurrenderTable[static_cast<size_t>(Cell(1, 16))], 0);  // 16 v A
        const int pairRow = t.SurrenderTable[static_cast<size_t>(Cell(1, 10))];  // 8,8 v A
        EXPECT_TRUE(h17 ? pairRow < 0 : pairRow > 80) << pairRow;
        EXPECT_GT(t.SurrenderTable[static_cast<size_t>(Cell(10, 10))], 80);  // 8,8 v ten: split
    }
}

// Hole carding makes sets of 690 cells, three to the tables. A strategy numbered above 20000 is
// read as a multi-depth strategy; one whose depth list never ends (a copy of an ordinary strategy)
// asks for six sets.
TEST_F(SampleSetUp, MoreTableSetsThanTheTablesHoldAreRefused)
{
    fs::copy_file(dir_ / "RUZ30.dat", dir_ / "RUZ20001.dat");
    bool ok = true;
    auto z = Engine(
        [](SimParamRecord& sp, SimSetupRecord& ss) {
            sp.setHoleCarding(-1);
            ss.setPlayStrat(0, 20001);
        },
        11, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(z->LastError(),
              "Playing strategy 20001 needs 6 sets of playing tables with hole carding; the tables hold 3. "
              "Choose a strategy with fewer components or switch hole carding off.");
}

} // namespace
} // namespace kel
