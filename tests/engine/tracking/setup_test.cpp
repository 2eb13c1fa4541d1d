// The set-up of the shuffle-tracking build: card identities, the tracking player's seat, the
// procedure file, the deck estimate inside a play zone and the zone tables built from it, the
// zone strategies as the seat's further table sets and bet blocks, and the suit tags of a
// red/black count.
#include <cmath>

#include "base/vbnum.h"
#include "tracking_fixture.h"

namespace kel::test {
namespace {

TEST_F(TrackingTest, CardIdentitiesCycleTheSuitsAndTheTensRunThroughTheirRanks)
{
    Shoe(8, 32);          // two decks
    sp.setI16(6241, 75);  // "Cut at %"
    auto z = Engine();
    const auto& ids = z->trackState.CardId;
    const std::vector<int> aces = {1, 14, 27, 40, 1, 14, 27, 40};
    for (size_t i = 0; i < aces.size(); ++i)
        EXPECT_EQ(ids[i + 1], aces[i]) << i;
    EXPECT_EQ(ids[9], 2 + 13 * 0);  // the suits run on into the twos
    const std::vector<int> tens = {10, 23, 36, 49, 11, 24, 37, 50, 12, 25, 38, 51, 13, 26, 39, 52, 10, 23};
    for (size_t i = 0; i < tens.size(); ++i)
        EXPECT_EQ(ids[73 + i], tens[i]) << i;
    EXPECT_EQ(z->track.CutPercentPos, 78);
    for (int id = 1; id <= 52; ++id)
        EXPECT_EQ(z->track.IdCounts[static_cast<size_t>(id)], 2) << id;

    Shoe(24, 96);
    z = Engine();
    EXPECT_EQ(z->track.ShoeIdSum, 8268);
    EXPECT_EQ(z->track.CardIdValue[13], 10);
    EXPECT_EQ(z->track.CardIdValue[14], 1);
    EXPECT_EQ(z->track.CardIdValue[416], 10);
}

TEST_F(TrackingTest, TheTrackerTracksFromHisFirstSeat)
{
    struct Case {
        std::vector<int> hands;
        int16_t trackPlayer;  // (player - 1) x 10
        int seat;
    };
    for (const Case& c : {Case{{1, 1, 1}, 0, 0}, Case{{1, 1, 1}, 20, 2}, Case{{2, 1}, 10, 2}, Case{{1, 3, 1}, 20, 4}}) {
        Seat(c.hands);
        sp.setI16(6239, 4);  // "Use ST Setup"
        sp.setI16(8763, c.trackPlayer);
        auto z = Engine();
        EXPECT_EQ(z->track.TrackSeat, c.seat) << c.trackPlayer;
        EXPECT_EQ(z->track.TrackingOn, -1);
    }
}

TEST_F(TrackingTest, SetUpRefusesWhatCannotBeRun)
{
    // A tracker who plays no hand, while tracking is on; without tracking he is not needed.
    Seat({1, 1, 1});
    sp.setI16(8763, 30);
    sp.setI16(6239, 4);
    Write();
    ZrG z;
    z.Path = dir.string() + "/";
    z.InitSeeded(3);
    EXPECT_FALSE(z.NewSim("conf"));
    EXPECT_EQ(z.LastError(), "The tracking player (Player 4) plays no hand at the table.");
    sp.setI16(6239, 0);
    Write();
    EXPECT_TRUE(z.NewSim("conf")) << z.LastError();
    EXPECT_EQ(z.track.TrackSeat, -1);
    EXPECT_EQ(z.track.RealShuffleOn, 0);

    // Real Shuffle: the procedure file must be there and hold steps; reading never creates it.
    sp.setI16(3717, 4);
    sp.setI32(6227, 5);
    Write();
    EXPECT_FALSE(z.NewSim("conf"));
    EXPECT_NE(z.LastError().find("USH5.dat"), std::string::npos) << z.LastError();
    EXPECT_FALSE(std::filesystem::exists(dir / "USH5.dat"));
    ShuffleRecord empty;
    ASSERT_TRUE(WriteShuffleFile(dir / "USH5.dat", empty).ok());
    EXPECT_FALSE(z.NewSim("conf"));
    EXPECT_EQ(z.LastError(), "The shuffle procedure USH5.dat has no steps.");
    RealShuffle(CasinoShuffle(), 0, 5);
    Write();
    EXPECT_TRUE(z.NewSim("conf")) << z.LastError();
    EXPECT_EQ(z.track.RealShuffleOn, -1);
    EXPECT_EQ(z.track.Procedure.StepKind(3), '&');
}

// The decks left at a position: inside the play zone (both ends included) counted to its pseudo
// end, elsewhere to the end of the shoe, by the seat's rounding and resolution.
TEST_F(TrackingTest, DeckEstimateCountsToThePseudoEndInsideTheZone)
{
    auto z = Engine();  // six decks, 312 cards
    struct Case {
        int32_t cards, start, end, pseudo;
        int rule, countBasis;
        float decks;
    };
    const Case cases[] = {
        {25, kNoZone, kNoZone, kNoZone, 0, 1, 6},   {25, kNoZone, kNoZone, kNoZone, 1, 1, 6},
        {25, kNoZone, kNoZone, kNoZone, 2, 1, 6},   {52, kNoZone, kNoZone, kNoZone, 0, 1, 5},
        {52, kNoZone, kNoZone, kNoZone, 1, 1, 6},   {52, kNoZone, kNoZone, kNoZone, 2, 1, 5},
        {311, kNoZone, kNoZone, kNoZone, 0, 1, 0.1f}, {311, kNoZone, kNoZone, kNoZone, 1, 1, 1},
        {99, 100, 150, 200, 0, 1, 2},   // first position of the zone: 102 cards to the pseudo end
        {149, 100, 150, 200, 0, 1, 1},  // last position: 52 cards
        {98, 100, 150, 200, 0, 1, 4},   // one before: 215 cards to the end of the shoe
        {150, 100, 150, 200, 0, 1, 3},  // one after: 163 cards
        {120, 100, 150, 90, 0, 1, 0.1f},  // a pseudo end behind the position
        {25, kNoZone, kNoZone, kNoZone, 0, 0, 5.5f},  // counted per half deck: never a full deck
    };
    for (int s = 0; s < 7; ++s)
        for (size_t f : {1597u, 1611u, 1625u})
            z->ss.setI16(f, static_cast<size_t>(s), 0);  // full-deck resolution throughout
    for (const Case& c : cases) {
        z->zone.ZoneStart = c.start;
        z->zone.ZoneEnd = c.end;
        z->zone.ZonePseudoEnd = c.pseudo;
        z->tables.DeckEstimate = c.rule;
        z->tables.loaded.CountBasis = c.countBasis;
        EXPECT_FLOAT_EQ(z->decks_left(c.cards), c.decks) << c.cards << " rule " << c.rule;
    }
}

// The tracker's three tables: his own, and rebuilt with each panel's play zone; only he ever
// loads a zone table, every other seat keeps the table of its own set-up.
TEST_F(TrackingTest, ZoneTablesAreTheTrackersOwnAndOnlyHeLoadsThem)
{
    Seat({1, 1});
    sp.setI16(6239, 4);
    sp.setI16(8763, 10);                    // player 2 tracks
    ss.setI16(560, 1, cfg::kBasicHighLow);  // ... with Hi-Lo, exact decks, the count rounded down
    for (size_t f : {1597u, 1611u, 1625u})
        ss.setI16(f, 1, 3);
    ss.setI16(546, 1, 2);
    sp.setI16(8273 + 2, 100);  // poor panel: "Start Card" 100, "Length" 50, "Pseudo-Length" 104
    sp.setI16(8273 + 4, 50);
    sp.setI16(8273 + 6, 104);
    for (size_t row = 0; row < 5; ++row)
        sp.setI16(8297, row, 0);  // no errors
    auto z = Engine();
    ASSERT_EQ(z->track.TrackSeat, 1);
    const SetupTables& t = z->seatTables[1];
    const auto& tables = z->track.ZoneTCTables;
    EXPECT_TRUE(tables[0] == t.TrueCountTable);
    EXPECT_EQ(z->zone.ZoneStart, kNoZone);

    // Zone 213..262, counted to 316. Running count +10 (row 80) with 229 cards dealt: 88 cards
    // left in the zone, 84 in the shoe.
    const double g = t.loaded.CountBasis == 0 ? 2 : t.loaded.CountBasis == 1 ? 1 : 4;
    auto index = [&](double cardsLeft) { return static_cast<int>(std::floor(10.0 / (cardsLeft / 52.0 * g))) + 40; };
    auto cell = [](int row, int column) { return static_cast<size_t>(kTCColumns * row + column); };
    EXPECT_EQ(tables[1][cell(80, 230)], index(88));
    EXPECT_EQ(tables[0][cell(80, 230)], index(84));
    EXPECT_NE(index(88), index(84));
    for (int column : {200, 212, 263, 300})  // outside the zone the same as without one
        EXPECT_EQ(tables[1][cell(80, column)], tables[0][cell(80, column)]) << column;

    TrackLoop l(*z);
    const auto before = z->seatTables[0].TrueCountTable;
    l.loop.LoadZoneTable(2);
    EXPECT_TRUE(z->seatTables[1].TrueCountTable == tables[1]);
    EXPECT_TRUE(z->seatTables[0].TrueCountTable == before);
    l.loop.ClearZone();
    EXPECT_TRUE(z->seatTables[1].TrueCountTable == tables[0]);
    EXPECT_EQ(z->trackState.LoadedTCTable, 1);
}

// With tracking every seat has three table sets and three bet blocks: its own strategies, then
// the poor-slug zone's and the rich-slug zone's.
TEST_F(TrackingTest, TheZonesStrategiesAreTheSeatsFurtherSetsAndBetBlocks)
{
    ShipBetting(30001);
    ShipBetting(30002);
    sp.setI16(8777, cfg::kBasicHighLow);
    sp.setI16(8779, cfg::kCompleteBasicStrategy);
    sp.setI16(8781, 30001);
    sp.setI16(8783, 30002);
    auto reference = Engine(5);  // no tracking: the seat's own strategy only
    ss.setI16(560, 0, cfg::kBasicHighLow);
    auto hiLo = Engine(5, "hilo");
    sp.setI16(6239, 4);
    ss.setI16(560, 0, cfg::kCompleteBasicStrategy);
    auto z = Engine(5);
    const SetupTables& t = z->seatTables[0];
    const SetupTables& plain = reference->seatTables[0];
    const SetupTables& zone1 = hiLo->seatTables[0];
    EXPECT_EQ(t.TableSets, 3);
    for (int cell = 1; cell < kPlaySetCells; ++cell) {
        ASSERT_EQ(t.HardHitTable[cell], plain.HardHitTable[cell]) << cell;
        ASSERT_EQ(t.HardHitTable[kPlaySetCells + cell], zone1.HardHitTable[cell]) << cell;
        ASSERT_EQ(t.SplitTable[kPlaySetCells + cell], zone1.SplitTable[cell]) << cell;
        ASSERT_EQ(t.HardDoubleTable[2 * kPlaySetCells + cell], plain.HardDoubleTable[cell]) << cell;
    }
    BetStrategyRecord one, two;
    ASSERT_TRUE(ReadRecord(dir / "sambet30001.zr", 1, one).ok());
    ASSERT_TRUE(ReadRecord(dir / "sambet30002.zr", 1, two).ok());
    auto filled = [](int16_t v) { return v == 0 ? 1 : v; };
    for (int row : {1, 2, 50, 200})
        for (int column = 0; column < BetStrategyRecord::kColumns; ++column) {
            EXPECT_EQ(t.WonBetTable[BetCell(22 + column, row)], filled(one.WonTable(row, column)));
            EXPECT_EQ(t.LostBetTable[BetCell(44 + column, row)], filled(two.LostTable(row, column)));
        }
}

// A red/black count: the second tag of a value counts for the third and fourth suit.
TEST_F(TrackingTest, SuitTagsAreTheDifferenceOfTheSecondTag)
{
    StrategyRecord hiLo;
    ASSERT_TRUE(ReadRecord(dir / "RUZ30.dat", 1, hiLo).ok());
    for (int v = 1; v <= 10; ++v)
        hiLo.setBlackPointValues(v, hiLo.PointValues(v));
    hiLo.setBlackPointValues(7, static_cast<int16_t>(hiLo.PointValues(7) + 10));  // a "red seven"
    hiLo.setRedBlack(0);
    ASSERT_TRUE(WriteRecord(dir / "RUZ40.dat", 1, hiLo).ok());
    ss.setI16(560, 0, 40);
    auto z = Engine();
    EXPECT_FALSE(z->track.SuitTagsOn);  // a count without red/black values has none

    hiLo.setRedBlack(-1);
    ASSERT_TRUE(WriteRecord(dir / "RUZ40.dat", 1, hiLo).ok());
    Seat({1, 1});
    ss.setI16(560, 1, 40);
    ss.setCh(1372 + 1, 'Y');  // player 2 counts with doubled tags
    z = Engine();
    EXPECT_TRUE(z->track.SuitTagsOn);
    for (int v = 1; v <= 10; ++v) {
        EXPECT_EQ(z->track.SuitTagDelta[static_cast<size_t>(v)], v == 7 ? 1 : 0) << v;
        EXPECT_EQ(z->track.SuitTagDelta[static_cast<size_t>(10 + v)], v == 7 ? 2 : 0) << v;
    }

    // A seven of the fourth suit counts its tag and the suit tag; of the first suit its tag.
    TrackLoop l(*z);
    const std::array<int16_t, 2> sevens = {7, 46};
    l.loop.StackIds(sevens.data(), 2);
    const int32_t rc = z->seats.RC[0];
    l.loop.CountAt(0, 1);
    EXPECT_EQ(z->seats.RC[0] - rc, z->seatTables[0].CountTags[7]);
    l.loop.CountAt(0, 2);
    EXPECT_EQ(z->seats.RC[0] - rc, 2 * z->seatTables[0].CountTags[7] + 1);
}

} // namespace
} // namespace kel::test
