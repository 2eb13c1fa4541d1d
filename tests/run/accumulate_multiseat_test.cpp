// The multi-seat accumulation against a fake engine whose every accessor element is a code of its
// own: each engine seat's cells must reach the row of the player sitting there, with the same
// index arithmetic and factors as the single-table step, every chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "run/accumulate.h"
#include "tests/run/fakeengine.h"

namespace kel {
namespace {

using testing::AccessorCode;
using testing::FakeZrG;

// The rate behind the hour checks: a chunk of 1,000,000 rounds stands for 1,000,000 / 125 = 8,000
// hours.
constexpr int kHandsPerHour = 125;

// The index pair handed to AccessorCode. Tables laid out in seat blocks carry everything in i and
// leave j at 0; drawdowns and the streak and hour histograms keep the cell in i and the seat or
// engine player in j.
struct EngineIndex {
    int32_t i;
    int32_t j;
};

// Who sits where during one chunk: the result row of every engine seat (-1: no seat), whether it
// is a player's main seat, and the row of every engine player (the streak and hour histograms).
struct ChunkSeating {
    // Rows are compared with 0..6, so a seat left at -1 matches no row and drops out of the
    // expected sums. The session check is the exception: it turns -1 into row 0.
    std::array<int, 7> seatRow{-1, -1, -1, -1, -1, -1, -1};
    // In the cases below every player has exactly one main seat per chunk, so a sum restricted to
    // main seats counts a player once however many hands he plays.
    std::array<bool, 7> mainSeat{};
    // Indexed by engine player, not by seat. With hands (2, 1, 3) index 1 means row 1 here, while
    // seatRow[1] is row 0, so mixing the two arrays up shows at once.
    std::array<int, 7> playerRow{-1, -1, -1, -1, -1, -1, -1};
};

// A run set-up and the seating the accumulation must follow, chunk by chunk.
struct SeatingCase {
    // Used as the test name suffix as well, so it must be unique and made of letters, digits or
    // underscores only, as gtest demands.
    const char* name;
    // The length is the number of players; Seat passes it on to the parameters.
    std::vector<int> hands;        // per player
    bool switchSeats;
    // One entry per chunk, in order. The length also sets how many chunks a test runs, so a
    // further entry lengthens the run and the expected sums together.
    std::vector<ChunkSeating> chunks;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SeatingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Shorter brace lists are filled up with false or 0. That suits the main seats, where {true} marks
// seat 0 alone, but a seat or player row left out would become row 0 and not -1, so those lists
// must spell out all seven entries.
ChunkSeating Seating(std::array<int, 7> seatRow, std::array<bool, 7> mainSeat, std::array<int, 7> playerRow)
{
    return ChunkSeating{seatRow, mainSeat, playerRow};
}

// Hands (2, 1, 3): seats 0 and 1 play for player 0, seat 2 for player 1, seats 3..5 for player 2;
// the main seats are 0, 2 and 3.
const ChunkSeating kHands213 = Seating({0, 0, 1, 2, 2, 2, -1}, {true, false, true, true, false, false, false},
                                       {0, 1, 2, -1, -1, -1, -1});

// kHands213 must stay defined above this table: both are built at run time in the order they stand
// in the file, and the table copies it.
const SeatingCase kCases[] = {
    {"OnePlayer", {1}, false,
     {Seating({0, -1, -1, -1, -1, -1, -1}, {true}, {0, -1, -1, -1, -1, -1, -1}),
      Seating({0, -1, -1, -1, -1, -1, -1}, {true}, {0, -1, -1, -1, -1, -1, -1})}},
    {"Hands213", {2, 1, 3}, false, {kHands213, kHands213}},
    // With the seat switch, after k switches engine seat s plays for the run's player (s + k) mod 3.
    {"ThreePlayersSwitching", {1, 1, 1}, true,
     {Seating({0, 1, 2, -1, -1, -1, -1}, {true, true, true}, {0, 1, 2, -1, -1, -1, -1}),
      Seating({1, 2, 0, -1, -1, -1, -1}, {true, true, true}, {1, 2, 0, -1, -1, -1, -1}),
      Seating({2, 0, 1, -1, -1, -1, -1}, {true, true, true}, {2, 0, 1, -1, -1, -1, -1})}},
};

// One destination: result cell x of a row receives factor(x) x the accessor's element at the engine
// index of (seat, x).
struct Dest {
    // The accessor's name; AccessorCode derives the expected element from it, and failure messages
    // print it.
    const char* src;
    std::function<double(int x)> factor;
    std::function<double(const ResultSet&, int x, int row)> dst;
};
// A constant factor as a function of the cell, so that plain groups and the bet size columns,
// whose factor changes along the cells, fit the same Dest field.
std::function<double(int)> F(double f)
{
    return [f](int) { return f; };
}
using IndexFn = std::function<EngineIndex(int seat, int x)>;
// A seat block of `block` cells, the program's cell x taken from the engine's cell map(x).
IndexFn Block(int block, std::function<int(int)> map)
{
    // For block 81 and a map that reverses the cells, seat 2 and cell 0 give 81 * 2 + 80 = 242,
    // the last element of that seat's block. The map works inside one block and must return
    // 0..block - 1, or it would read a neighbour seat's cells.
    return [block, map](int s, int x) { return EngineIndex{block * s + map(x), 0}; };
}
// The map for groups whose program cells and engine cells run in the same order.
int Same(int x)
{
    return x;
}

// Runs the accumulator over the chunks of one seating and compares the result tables with sums
// worked out from AccessorCode. The expected side uses only the seating table of the case, never
// the accumulator's own idea of who sits where. gtest builds a new fixture for each test, so the
// results start from a new ResultSet.
class MultiSeatAccumulateTest : public ::testing::TestWithParam<SeatingCase> {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / "kel_accumulate_multiseat";
        std::filesystem::create_directories(dir);
        // -1 turns the detailed groups on; a test that wants them off sets 0 before it calls Run,
        // which builds the accumulator from these parameters.
        param.setMassData(-1);
        param.setHandsPerHour(kHandsPerHour);
        results = std::make_unique<ResultSet>();
        // -1 asks for the squared results; the accumulator sets this field to 0 when its sampling
        // window ends.
        engine.SDOn = -1;
        // The same shuffle count is there in every chunk, so a value that is replaced stays 17
        // while one that is summed grows to 34 after two chunks.
        engine.xnumshuffle = 17;
        Seat(GetParam().hands, GetParam().switchSeats);
    }
    // The switching case leaves a Temp.zra here. Without the removal it would make the file check
    // fail in a later case that must not write one.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // All seven set-up entries are filled, the unused ones with one hand. Those hands must not
    // reach any row, so the accumulator has to stop at the player count and not at the first entry
    // without hands.
    void Seat(const std::vector<int>& hands, bool switchSeats)
    {
        param.setPlayers(static_cast<uint8_t>(hands.size()));
        for (size_t p = 0; p < 7; ++p)
            setup.setSeatHands(p, static_cast<int16_t>(p < hands.size() ? hands[p] : 1));
        param.setRemoveSeatEffect(switchSeats ? -1 : 0);
    }

    // Chunks count from 1, and the order is Begin once, then BeforeChunk and Add for each chunk:
    // BeforeChunk may move the seats, and Add has to read the engine under the seating that chunk
    // used. A failed ASSERT ends only this helper; the calling test goes on to its own checks.
    void Run(int64_t chunks)
    {
        MultiSeatAccumulator acc(param, setup, dir);
        ASSERT_TRUE(acc.Begin(engine, *results).ok());
        for (int64_t c = 1; c <= chunks; ++c) {
            ASSERT_TRUE(acc.BeforeChunk(engine, c).ok());
            engine.Rounds = 1'000'000;
            ASSERT_TRUE(acc.Add(engine, c, *results).ok());
        }
    }

    // Every destination of a group over `cells` cells of every row 0..6: the sum over the chunks
    // of the accessor's elements of the seats sitting for that row (main seats only with
    // `mainOnly`; with `byPlayer` the engine players and their rows instead of the seats).
    void ExpectGroup(const char* group, const std::vector<Dest>& dests, int cells, const IndexFn& index,
                     bool mainOnly = false, bool byPlayer = false)
    {
        for (const Dest& d : dests) {
            // All seven rows are compared, also those without a player. Their expected sum is 0,
            // which makes the tolerance 0 too, so a stray value of any size is reported.
            for (int row = 0; row < 7; ++row) {
                for (int x = 0; x < cells; ++x) {
                    double expected = 0;
                    for (const ChunkSeating& ch : GetParam().chunks)
                        for (int s = 0; s < 7; ++s) {
                            // With byPlayer, s counts engine players instead of seats, and index
                            // receives it in the same place.
                            const int at = byPlayer ? ch.playerRow[s] : ch.seatRow[s];
                            if (at != row || (mainOnly && !ch.mainSeat[s]))
                                continue;
                            const EngineIndex k = index(s, x);
                            // For hands (2, 1, 3), row 0 sums the elements of seats 0 and 1 in
                            // both chunks, so a seat that overwrites the row instead of adding to
                            // it gives too small a value.
                            expected += d.factor(x) * AccessorCode(d.src, k.i, k.j);
                        }
                    const double got = d.dst(*results, x, row);
                    // The tolerance is relative because factors such as 0.2 have no exact binary
                    // form, so the order of multiplying and adding may change the last bits.
                    if (std::abs(got - expected) > 1e-12 * std::abs(expected)) {
                        ADD_FAILURE() << group << ": " << d.src << " row " << row << " cell " << x << ": expected "
                                      << expected << ", got " << got;
                        // One wrong index usually spoils a whole table, so the group stops at its
                        // first mismatch.
                        return;
                    }
                }
            }
        }
    }
    int Chunks() const { return static_cast<int>(GetParam().chunks.size()); }

    std::filesystem::path dir;
    FakeZrG engine;
    SimParamRecord param;
    SimSetupRecord setup;
    std::unique_ptr<ResultSet> results;
};

TEST_P(MultiSeatAccumulateTest, TrueCountAndSquaredResultsReachThePlayersRows)
{
    Run(Chunks());
    // Turns a pointer to a ResultSet member into a reader of its cell (i, row), which keeps the
    // tables below to one line per item.
    const auto tc = [](auto item) {
        return [item](const ResultSet& r, int i, int row) { return (r.*item)(i, row); };
    };
    // Each seat owns 81 engine cells, stored in the opposite order to the program's: cell 0 of
    // seat 1 comes from element 81 + 80 = 161 and cell 80 from element 81.
    ExpectGroup("true count",
                {
                    {"zxsttccntocc", F(1), tc(&ResultSet::Result077)},
                    {"zxsttccnthdw", F(1), tc(&ResultSet::Result078)},
                    {"zxsttccnthdt", F(1), tc(&ResultSet::Result080)},
                    {"zxsttccntpbj", F(1), tc(&ResultSet::Result081)},
                    {"zxsttccnttub", F(5), tc(&ResultSet::Result082)},
                    {"zxsttccnttwl", F(1), tc(&ResultSet::Result083)},
                    {"zxsttccntspl", F(1), tc(&ResultSet::Result084)},
                    {"zxsttccnttubI", F(5), tc(&ResultSet::Result089)},
                    {"zxsttccntINS", F(1), tc(&ResultSet::Result090)},
                    {"zxsttccntDD", F(1), tc(&ResultSet::Result091)},
                    {"zxsttccntINSub", F(1), tc(&ResultSet::Result092)},
                    {"zxsttccntDDub", F(1), tc(&ResultSet::Result093)},
                    {"zxsttccntpbjub", F(1), tc(&ResultSet::Result098)},
                    {"zxsttccntsplub", F(1), tc(&ResultSet::Result094)},
                    {"zxsttccntINSwl", F(1), tc(&ResultSet::Result095)},
                    {"zxsttccntDDwl", F(0.2), tc(&ResultSet::Result096)},
                    {"zxsttccntSPLwl", F(0.2), tc(&ResultSet::Result097)},
                },
                81, Block(81, [](int i) { return 80 - i; }));

    // Squared results: only engine cells whose squared count is above 0, into the player's row
    // and his square sum; a player's further hands add theirs too.
    std::array<double, 7> square{};
    for (int row = 0; row < 7; ++row) {
        for (int i = 0; i <= 80; ++i) {
            double sqr = 0, sqn = 0, sqh = 0;
            for (const ChunkSeating& ch : GetParam().chunks)
                for (int s = 0; s < 7; ++s) {
                    const int k = 81 * s + 80 - i;
                    // The count decides for all three items: where it is 0 or less, the square and
                    // sqh elements of that cell must be left out as well, even if they are not 0.
                    if (ch.seatRow[s] != row || AccessorCode("zxsttccntsqn", k) <= 0)
                        continue;
                    // The square passes through single precision before it is added. The expected
                    // value has to round each element the same way, or the exact comparison below
                    // would fail for codes that a float can't hold.
                    sqr += static_cast<float>(AccessorCode("zxsttccntsqr", k));
                    sqn += AccessorCode("zxsttccntsqn", k);
                    sqh += AccessorCode("zxsttccntsqh", k);
                }
            EXPECT_EQ(results->Result085(i, row), sqr) << row << " " << i;
            EXPECT_EQ(results->Result086(i, row), sqn) << row << " " << i;
            EXPECT_EQ(results->Result087(i, row), sqh) << row << " " << i;
            square[static_cast<size_t>(row)] += sqr;
        }
        // The player's total is a sum of sums, taken here in one particular order, so it is
        // compared within a few units in the last place. A row without a player must hold exactly
        // 0.
        if (row < static_cast<int>(GetParam().hands.size()))
            EXPECT_DOUBLE_EQ(results->Result088(row), square[static_cast<size_t>(row)]) << row;
        else
            EXPECT_EQ(results->Result088(row), 0.0) << row;
    }

    // Hands lost, and the seven totals rebuilt per player from his cumulative cells.
    const ResultSet& r = *results;
    // The sums are taken from the result cells themselves and not from the accessor codes, so they
    // check that the totals agree with the tables whatever the tables hold.
    for (int row = 0; row < 7; ++row) {
        double won = 0, splits = 0, lost = 0, pushed = 0, winLoss = 0, bet = 0, initial = 0;
        for (int i = 0; i <= 80; ++i) {
            // Lost hands are not read from the engine but derived: splits plus occurrences minus
            // won minus pushed. With 2, 10, 4 and 1 that gives 7.
            ASSERT_EQ(r.Result079(i, row), r.Result084(i, row) + r.Result077(i, row) - r.Result078(i, row) -
                                                r.Result080(i, row));
            won += r.Result078(i, row);
            splits += r.Result084(i, row);
            lost += r.Result079(i, row);
            pushed += r.Result080(i, row);
            winLoss += r.Result083(i, row);
            bet += r.Result082(i, row);
            initial += r.Result089(i, row);
        }
        EXPECT_EQ(r.Result006(row), won) << row;
        EXPECT_EQ(r.Result005(row), splits) << row;
        EXPECT_EQ(r.Result007(row), lost) << row;
        EXPECT_EQ(r.Result008(row), pushed) << row;
        EXPECT_EQ(r.Result011(row), winLoss) << row;
        EXPECT_EQ(r.Result024(row), bet) << row;
        // This total is twice the sum of the Result089 cells, which already carry their factor 5.
        EXPECT_EQ(r.Result135(row), 2 * initial) << row;
    }
}

TEST_P(MultiSeatAccumulateTest, DetailedGroupsReachThePlayersRows)
{
    Run(Chunks());
    // Unfolds the flat cell p into two indices, the first running fastest: p = 19 is cell (3, 2).
    // The 88 cells are 8 x 11.
    const auto band = [](auto item) {
        return [item](const ResultSet& r, int p, int row) { return (r.*item)(p % 8, p / 8, row); };
    };
    ExpectGroup("penetration band",
                {
                    {"zxsttccntoccf", F(1), band(&ResultSet::Result099)},
                    {"zxsttccnthdwf", F(1), band(&ResultSet::Result100)},
                    {"zxsttccnthdtf", F(1), band(&ResultSet::Result102)},
                    {"zxsttccntpbjf", F(1), band(&ResultSet::Result103)},
                    {"zxsttccnttubf", F(5), band(&ResultSet::Result104)},
                    {"zxsttccnttwlf", F(1), band(&ResultSet::Result105)},
                    {"zxsttccntsplf", F(1), band(&ResultSet::Result106)},
                },
                88, Block(88, Same));

    const auto cell = [](auto item) {
        return [item](const ResultSet& r, int i, int row) { return (r.*item)(i, row); };
    };
    // Reversed within 141 cells, so cell 0 of seat 1 comes from element 141 + 140 = 281 while the
    // middle cell 70 stays in place.
    ExpectGroup("running count",
                {
                    {"zxstrccntocc", F(1), cell(&ResultSet::Result069)},
                    {"zxstrccnthdw", F(1), cell(&ResultSet::Result070)},
                    {"zxstrccnthdt", F(1), cell(&ResultSet::Result072)},
                    {"zxstrccntpbj", F(1), cell(&ResultSet::Result073)},
                    {"zxstrccnttub", F(5), cell(&ResultSet::Result074)},
                    {"zxstrccnttwl", F(1), cell(&ResultSet::Result075)},
                    {"zxstrccntspl", F(1), cell(&ResultSet::Result076)},
                    {"zxstrccnttubI", F(5), cell(&ResultSet::Result124)},
                    {"zxstrccntINS", F(1), cell(&ResultSet::Result125)},
                    {"zxstrccntDD", F(1), cell(&ResultSet::Result126)},
                    {"zxstrccntINSub", F(1), cell(&ResultSet::Result127)},
                    {"zxstrccntDDub", F(1), cell(&ResultSet::Result128)},
                    {"zxstrccntsplub", F(1), cell(&ResultSet::Result129)},
                    {"zxstrccntINSwl", F(1), cell(&ResultSet::Result130)},
                    {"zxstrccntDDwl", F(0.2), cell(&ResultSet::Result131)},
                    {"zxstrccntSPLwl", F(0.2), cell(&ResultSet::Result132)},
                    {"zxstrccntpbjub", F(1), cell(&ResultSet::Result133)},
                },
                141, Block(141, [](int i) { return 140 - i; }));

    ExpectGroup("depth",
                {
                    {"zxstatuwlhnd", F(1), cell(&ResultSet::Result060)},
                    {"zxstatbethnd", F(5), cell(&ResultSet::Result061)},
                    {"zxstatwindep", F(1), cell(&ResultSet::Result062)},
                    {"zxstattiedep", F(1), cell(&ResultSet::Result064)},
                    {"zxstatspldep", F(1), cell(&ResultSet::Result065)},
                    {"zxstatskidep", F(1), cell(&ResultSet::Result066)},
                    {"zxstathndocc", F(1), cell(&ResultSet::Result059)},
                },
                80, Block(80, Same));
    // A player's count sums by depth come from his main seat alone.
    ExpectGroup("depth, main seats",
                {
                    {"zxstatTCdep", F(1), cell(&ResultSet::Result152)},
                    {"zxstatRCdep", F(1), cell(&ResultSet::Result153)},
                },
                80, Block(80, Same), true);
    // The depth items of the whole table are added once per chunk, whatever the seats.
    for (int d = 0; d <= 79; ++d) {
        // The index carries no seat offset. With hands (2, 1, 3) six seats play in each of two
        // chunks, yet the cell must hold 2 times the code and not 12 times.
        EXPECT_EQ(results->Result058(d), Chunks() * static_cast<double>(AccessorCode("zxstatcrddep", d))) << d;
        EXPECT_EQ(results->Result136(d), Chunks() * static_cast<double>(AccessorCode("zxstathndocc2", d))) << d;
    }

    // Hand type: x = 10 x row + program column; the engine's column 0 (the ace) is column 9.
    const auto hand = [](auto item) {
        // The flat cell p counts 10 columns per row, so the 200 cells are 20 rows: p = 23 is
        // column 3 of row 2.
        return [item](const ResultSet& r, int p, int row) { return (r.*item)(p % 10, p / 10, row); };
    };
    ExpectGroup("hand type",
                {
                    {"zxply1tablup", F(1), hand(&ResultSet::Result049)},
                    {"zxply1tabdpu", F(1), hand(&ResultSet::Result050)},
                    {"zxhtvdocctab", F(1), hand(&ResultSet::Result051)},
                    {"zxspvdocctab", F(1), hand(&ResultSet::Result052)},
                    {"zxtotunbethd", F(5), hand(&ResultSet::Result053)},
                    {"zxtotunbetsp", F(5), hand(&ResultSet::Result054)},
                    {"zxwnbyhandtp", F(1), hand(&ResultSet::Result139)},
                    {"zxwnbyhandsp", F(1), hand(&ResultSet::Result140)},
                    {"zxpsbyhandtp", F(1), hand(&ResultSet::Result137)},
                    {"zxpsbyhandsp", F(1), hand(&ResultSet::Result138)},
                },
                200, Block(200, [](int p) {
                    const int col = p % 10;
                    // The shift stays inside the row: p = 23 reads element 24, and p = 29, the
                    // last column, goes back to element 20.
                    return 10 * (p / 10) + (col == 9 ? 0 : col + 1);
                }));

    // Drawdowns per seat; streaks and hours per engine player, into the row he stands for.
    ExpectGroup("drawdowns", {{"zxplymdeutab", F(1), cell(&ResultSet::Result047)}}, 10,
                [](int s, int i) { return EngineIndex{i, s}; });
    // Cell first, engine player second. Swapped, the pair would still be a valid call but name a
    // different element, and the codes would differ.
    const auto seatIndex = [](int p, int i) { return EngineIndex{i, p}; };
    // The cast to double is there for Dest, whose reader returns double. The last argument selects
    // playerRow: for hands (2, 1, 3) the histogram of engine player 1 belongs in row 1, although
    // seat 1 plays for row 0.
    ExpectGroup("hours", {{"zxstreakunhr", F(1), [](const ResultSet& r, int i, int row) {
                               return static_cast<double>(r.Result057(i, row));
                           }}},
                420, seatIndex, false, true);
    ExpectGroup("streaks",
                {
                    {"zxstreakhurs", F(1), cell(&ResultSet::Result056)},
                    {"zxstreakhnds", F(1), cell(&ResultSet::Result055)},
                },
                42, seatIndex, false, true);

    // Derived cells.
    const ResultSet& r = *results;
    // These cells have no accessor of their own; they must follow from the accumulated cells of
    // the same row. The depth formula also takes off Result066, which the other two have no
    // counterpart for.
    for (int row = 0; row < 7; ++row) {
        for (int i = 0; i <= 140; ++i)
            ASSERT_EQ(r.Result071(i, row),
                      r.Result076(i, row) + r.Result069(i, row) - r.Result070(i, row) - r.Result072(i, row));
        for (int d = 0; d <= 79; ++d)
            ASSERT_EQ(r.Result063(d, row), r.Result059(d, row) + r.Result065(d, row) - r.Result062(d, row) -
                                               r.Result064(d, row) - r.Result066(d, row));
        for (int a = 0; a <= 7; ++a)
            for (int b = 0; b <= 10; ++b)
                ASSERT_EQ(r.Result101(a, b, row), r.Result106(a, b, row) + r.Result099(a, b, row) -
                                                      r.Result100(a, b, row) - r.Result102(a, b, row));
    }
}

TEST_P(MultiSeatAccumulateTest, BetSizeBonusesSessionsAndRounds)
{
    Run(Chunks());
    const auto bet = [](int column) {
        return [column](const ResultSet& r, int i, int row) { return r.Result067(column, i, row); };
    };
    // Two columns take a factor that depends on the cell. Column 4 uses 5 up to cell 52, 10 at
    // cell 53 and 20 at cells 54 and 55; column 5 uses 5 at cells 51 and 52 and 1 elsewhere.
    // Column 2 is missing here because it is derived.
    ExpectGroup("bet size",
                {
                    {"zxply1tableu1", F(1), bet(0)},
                    {"zxply1tableu2", F(1), bet(1)},
                    {"zxply1tableu4", F(1), bet(3)},
                    {"zxply1tableu5", [](int i) { return i <= 52 ? 5.0 : (i == 53 ? 10.0 : 20.0); }, bet(4)},
                    {"zxply1tableu6", [](int i) { return (i == 51 || i == 52) ? 5.0 : 1.0; }, bet(5)},
                },
                56, Block(56, Same));
    // Column 2 is column 0 less columns 1 and 3, taken from the cumulative cells of the row.
    for (int row = 0; row < 7; ++row)
        for (int i = 0; i <= 55; ++i)
            ASSERT_EQ(results->Result067(2, i, row),
                      results->Result067(0, i, row) - results->Result067(1, i, row) - results->Result067(3, i, row));

    // These results hold one value per row, so the cell number is ignored and the group runs with
    // a single cell.
    const auto one = [](auto item) {
        return [item](const ResultSet& r, int, int row) { return (r.*item)(row); };
    };
    const IndexFn seat = [](int s, int) { return EngineIndex{s, 0}; };
    // All seats of a player add up, the skipped hands in Result009 among them: with hands (2, 1,
    // 3) row 2 receives elements 3, 4 and 5 in each chunk.
    ExpectGroup("bonuses",
                {
                    {"zxBonusN1", F(1), one(&ResultSet::Result116)},
                    {"zxBonusN2", F(1), one(&ResultSet::Result117)},
                    {"zxBonusN3", F(1), one(&ResultSet::Result118)},
                    {"zxBonusU1", F(0.2), one(&ResultSet::Result119)},
                    {"zxBonusU2", F(0.2), one(&ResultSet::Result120)},
                    {"zxBonusU3", F(0.2), one(&ResultSet::Result121)},
                    {"zxhndskptot1", F(1), one(&ResultSet::Result009)},
                },
                1, seat);

    // Sessions: all seven engine seats, an empty seat into row 0.
    const char* sessions[] = {"zSessWon", "zSessLost", "zSessTarget", "zSessNum", "zSessBankrupt"};
    // For a single player, seats 1..6 are empty and all seven elements end up in row 0; with hands
    // (2, 1, 3) only seat 6 is added there on top of the player's own two.
    for (int row = 0; row < 7; ++row) {
        std::array<double, 5> expected{};
        for (const ChunkSeating& ch : GetParam().chunks)
            for (int s = 0; s < 7; ++s)
                if ((ch.seatRow[s] < 0 ? 0 : ch.seatRow[s]) == row)
                    for (size_t a = 0; a < 5; ++a)
                        expected[a] += AccessorCode(sessions[a], s);
        EXPECT_EQ(results->Result147(row), expected[0]) << row;
        EXPECT_EQ(results->Result148(row), expected[1]) << row;
        EXPECT_EQ(results->Result149(row), expected[2]) << row;
        // The result numbers don't follow the order of the names above: index 3, zSessNum, belongs
        // to Result146.
        EXPECT_EQ(results->Result146(row), expected[3]) << row;
        EXPECT_EQ(results->Result150(row), expected[4]) << row;
    }
    for (int m = 0; m <= 10; ++m)
        EXPECT_EQ(results->Result151(m), Chunks() * static_cast<double>(AccessorCode("zMiscPots", m))) << m;

    // Rounds played: once per player, from his main seat.
    for (int row = 0; row < 7; ++row) {
        // Only the main seat's skipped hands are taken off the million. Summed over all his seats,
        // a player with three hands would seem to have played three times the rounds.
        double played = 0;
        for (const ChunkSeating& ch : GetParam().chunks)
            for (int s = 0; s < 7; ++s)
                if (ch.seatRow[s] == row && ch.mainSeat[s])
                    played += 1'000'000 - AccessorCode("zxhndskptot1", s);
        EXPECT_EQ(results->Result134(row), played) << row;
    }
    EXPECT_EQ(results->Result004, Chunks() * 1e6);
    EXPECT_DOUBLE_EQ(results->Result003, Chunks() * 1e6 / kHandsPerHour);
    // Equal to Result003 here, because two or three chunks all lie inside the sampling window; the
    // two part only after chunk 20.
    EXPECT_DOUBLE_EQ(results->Result123, Chunks() * 1e6 / kHandsPerHour);
    EXPECT_EQ(results->Result002, 17.0);
    EXPECT_EQ(results->Result122, Chunks() * 17.0);

    // The seat switch reloads the moved set-up before every chunk but the first.
    const std::vector<std::string> reloads(GetParam().switchSeats ? Chunks() - 1 : 0, "Temp");
    // Three chunks with the switch give two entries, for chunks 2 and 3. Without it the list must
    // be empty, so a needless reload fails too.
    EXPECT_EQ(engine.newSimNames, reloads);
    EXPECT_EQ(std::filesystem::exists(dir / "Temp.zra"), GetParam().switchSeats);
}

// Also covers the TEST_P that follows, since gtest pairs tests with their instantiations only when
// it registers them at start-up.
INSTANTIATE_TEST_SUITE_P(Seatings, MultiSeatAccumulateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SeatingCase>& info) { return info.param.name; });

// Without the detailed statistics only the groups collected every round change.
TEST_P(MultiSeatAccumulateTest, WithoutMassDataOnlyTheAlwaysGroupsChange)
{
    // Must come before Run, after SetUp has switched the detailed groups on.
    param.setMassData(0);
    Run(Chunks());
    const ResultSet& r = *results;
    EXPECT_NE(r.Result077(40, 0), 0.0);
    EXPECT_NE(r.Result067(0, 1, 0), 0.0);
    const auto zero = [](double v) { return v == 0; };
    // A braced list needs one common type, so only tables whose elements() return the same type
    // can share this loop; the others are tested one by one below.
    for (const auto& item : {r.Result099.elements(), r.Result069.elements(), r.Result059.elements(),
                             r.Result049.elements(), r.Result055.elements(), r.Result047.elements()})
        EXPECT_TRUE(std::all_of(item.begin(), item.end(), zero));
    EXPECT_TRUE(std::all_of(r.Result058.elements().begin(), r.Result058.elements().end(), zero));
    EXPECT_TRUE(std::all_of(r.Result136.elements().begin(), r.Result136.elements().end(), zero));
    EXPECT_TRUE(std::all_of(r.Result057.elements().begin(), r.Result057.elements().end(), zero));
}

// The squared results are collected over the first 20 chunks: chunk 20 still adds its squares and
// switches them off; from chunk 21 on each player's total is scaled to the whole run.
TEST(MultiSeatAccumulate, VarianceWindowClosesAfterChunk20)
{
    // Set up without the fixture: two players with hands (2, 1), so seats 0 and 1 belong to player
    // 0 and seat 2 to player 1. No seat switch is asked for, and the loop calls Add without
    // BeforeChunk.
    SimParamRecord param;
    SimSetupRecord setup;
    param.setHandsPerHour(kHandsPerHour);
    param.setPlayers(2);
    setup.setSeatHands(0, 2);
    setup.setSeatHands(1, 1);
    FakeZrG engine;
    engine.SDOn = -1;
    auto results = std::make_unique<ResultSet>();
    MultiSeatAccumulator acc(param, setup, std::filesystem::temp_directory_path());
    ASSERT_TRUE(acc.Begin(engine, *results).ok());
    std::array<double, 2> window{};
    for (int64_t c = 1; c <= 21; ++c) {
        engine.Rounds = 1'000'000;
        ASSERT_TRUE(acc.Add(engine, c, *results).ok());
        // The flag is read after Add: still -1 after chunk 19, already 0 after chunk 20, although
        // that chunk's squares are counted.
        EXPECT_EQ(engine.SDOn, c < 20 ? -1 : 0) << c;
        if (c == 20)
            window = {results->Result088(0), results->Result088(1)};
    }
    // One chunk's squares of player 0, over engine cells 0..161, with the same count filter and
    // float rounding as the accumulator must apply.
    double player0 = 0;
    for (int s = 0; s < 2; ++s)
        for (int k = 81 * s; k < 81 * s + 81; ++k)
            if (AccessorCode("zxsttccntsqn", k) > 0)
                player0 += static_cast<float>(AccessorCode("zxsttccntsqr", k));
    EXPECT_DOUBLE_EQ(window[0], 20 * player0);
    // Scaling starts from the total at chunk 20, not from the value of the chunk before: a window
    // total of 200 becomes 200 / 20 * 21 = 210 after chunk 21.
    EXPECT_DOUBLE_EQ(results->Result088(0), window[0] / 20 * 21);
    EXPECT_DOUBLE_EQ(results->Result088(1), window[1] / 20 * 21);
    // Seat 2, cell 40: the reversed index 80 - 40 is 40 again, so the element is 162 + 40 = 202.
    const int k = 81 * 2 + 40;
    // A cell whose count is not positive would be skipped, and the comparison below would then
    // prove nothing about the window.
    ASSERT_GT(AccessorCode("zxsttccntsqn", k), 0);
    EXPECT_EQ(results->Result086(40, 1), 20.0 * AccessorCode("zxsttccntsqn", k));  // chunk 21 added none
    // 160,000 hours: chunk 21 is outside the sample and must not lengthen it.
    EXPECT_DOUBLE_EQ(results->Result123, 20e6 / kHandsPerHour);
}

TEST(MultiSeatAccumulate, ErrorsStopTheStep)
{
    SimParamRecord param;
    SimSetupRecord setup;
    param.setPlayers(1);
    setup.setSeatHands(0, 1);
    FakeZrG engine;
    auto results = std::make_unique<ResultSet>();
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_FALSE(MultiSeatAccumulator(param, setup, dir).Begin(engine, *results).ok());  // no hands per hour

    // Each error is put right before the next is tried, so the following refusal can only come
    // from the player count.
    param.setHandsPerHour(kHandsPerHour);
    param.setPlayers(0);
    EXPECT_FALSE(MultiSeatAccumulator(param, setup, dir).Begin(engine, *results).ok());  // nobody seated

    param.setPlayers(2);
    param.setRemoveSeatEffect(-1);
    MultiSeatAccumulator acc(param, setup, dir);
    ASSERT_TRUE(acc.Begin(engine, *results).ok());
    // One round above the million is enough for Add to refuse the chunk.
    engine.Rounds = 1'000'001;
    EXPECT_FALSE(acc.Add(engine, 1, *results).ok());
    engine.newSimFails = true;
    // Chunk 2 is the first that reloads the moved set-up, so it is the first where a failing load
    // can show. The message has to name the file that could not be opened.
    const Status s = acc.BeforeChunk(engine, 2);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("cannot open Temp.zra"), std::string::npos) << s.message();
}

} // namespace
} // namespace kel
