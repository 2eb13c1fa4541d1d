// Accumulating the multi-seat engines' chunks: every seat in use into the row of the player who
// sits there, and the seat switch that moves the players one place before every chunk but the
// first.
#include <algorithm>
#include <cmath>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "run/accumulate.h"

namespace kel {

namespace {

constexpr size_t kSpPlayers = 1117;
constexpr size_t kSpTrackPlayer = 8763;

// A per-player field: `width` bytes per player, `rows` rows of seven players.
struct PlayerField {
    size_t offset, width, rows;
};

// Everything of a player in the seat set-up record, moved with him.
constexpr PlayerField kSetupFields[] = {
    {0, 30, 1},    {210, 30, 1},  {420, 2, 1},   {434, 2, 1},   {448, 2, 1},  {462, 2, 1},  {476, 2, 1},
    {490, 2, 1},   {504, 2, 1},   {518, 2, 1},   {532, 2, 1},   {546, 2, 1},  {560, 2, 1},  {574, 30, 1},
    {784, 30, 1},  {994, 2, 1},   {1070, 2, 1},  {1088, 2, 1},  {1106, 2, 18}, {1358, 1, 1}, {1365, 1, 1},
    {1372, 1, 1},  {1400, 2, 1},  {1414, 2, 1},  {1428, 2, 1},  {1444, 2, 1}, {1458, 1, 1}, {1465, 2, 1},
    {1479, 2, 1},  {1499, 2, 1},  {1513, 2, 1},  {1527, 2, 1},  {1541, 2, 1}, {1555, 2, 1}, {1569, 2, 1},
    {1583, 2, 1},  {1597, 2, 1},  {1611, 2, 1},  {1625, 2, 1},  {1672, 2, 1}, {1686, 2, 1}, {1700, 30, 1},
    {1910, 30, 1}, {2120, 2, 1},  {2134, 2, 1},  {2148, 2, 1},  {2162, 2, 1}, {2176, 2, 1}, {2190, 2, 11},
    {2358, 2, 1},
};
// And in the main configuration record: error rates and the custom true-count table.
constexpr PlayerField kParamFields[] = {
    {1371, 2, 1}, {1385, 2, 1}, {6299, 4, 24}, {6971, 4, 24}, {7643, 2, 1}, {7657, 2, 1}, {7671, 2, 1}, {7685, 2, 1},
};

template <typename Record>
void MovePlayers(Record& out, const Record& in, int players, int offset, const PlayerField* fields, size_t count)
{
    for (size_t f = 0; f < count; ++f) {
        const PlayerField& pf = fields[f];
        for (size_t row = 0; row < pf.rows; ++row)
            for (int i = 0; i < players; ++i) {
                const int k = (i + offset) % players;
                for (size_t b = 0; b < pf.width; ++b)
                    out.setByte(pf.offset + pf.width * (static_cast<size_t>(i) + 7 * row) + b,
                                in.byte(pf.offset + pf.width * (static_cast<size_t>(k) + 7 * row) + b));
            }
    }
}

} // namespace

SeatMap SeatMap::From(const SimParamRecord& param, const SimSetupRecord& setup)
{
    SeatMap m;
    m.players = std::clamp<int>(param.byte(kSpPlayers), 0, 7);
    int first = 0;
    for (int i = 0; i < m.players; ++i) {
        const int h = std::max<int>(setup.SeatHands(static_cast<size_t>(i)), 0);
        m.hands[static_cast<size_t>(i)] = h;
        for (int t = first + 1; t < first + h && t < 7; ++t)
            m.multiHandSeat[static_cast<size_t>(t)] = -1;
        first += h;
    }
    m.seatsInUse = std::min(first, 7);
    int p = -1;
    for (int s = 0; s < m.seatsInUse; ++s) {
        if (m.multiHandSeat[static_cast<size_t>(s)] == 0)
            ++p;
        m.seatPlayer[static_cast<size_t>(s)] = static_cast<int16_t>(p);
    }
    return m;
}

void SeatMap::Switch()
{
    if (players < 1)
        return;
    playerOffset = (playerOffset + 1) % players;
    std::array<int, 7> firstSeat{};
    for (int q = 1; q < players; ++q)
        firstSeat[static_cast<size_t>(q)] = firstSeat[static_cast<size_t>(q - 1)] + hands[static_cast<size_t>(q - 1)];
    // Engine seat s holds hand k of the moved set-up's player i, who is the run's player q: it
    // plays from that player's k-th starting position.
    int s = 0;
    for (int i = 0; i < players; ++i) {
        const int q = (i + playerOffset) % players;
        for (int k = 0; k < hands[static_cast<size_t>(q)] && s < seatsInUse; ++k)
            seatPosition[static_cast<size_t>(s++)] = static_cast<int16_t>(firstSeat[static_cast<size_t>(q)] + k);
    }
}

Status WriteSwitchedSetUp(const std::filesystem::path& folder, const SimParamRecord& param,
                          const SimSetupRecord& setup, int offset)
{
    const int players = std::clamp<int>(param.byte(kSpPlayers), 0, 7);
    auto sp = std::make_unique<SimParamRecord>(param);
    auto ss = std::make_unique<SimSetupRecord>(setup);
    if (players > 0) {
        MovePlayers(*ss, setup, players, offset, kSetupFields, std::size(kSetupFields));
        MovePlayers(*sp, param, players, offset, kParamFields, std::size(kParamFields));
        // The shuffle tracker, stored as (player - 1) x 10, moves with his player.
        const int tracker = param.i16(kSpTrackPlayer) / 10;
        if (param.i16(kSpTrackPlayer) % 10 == 0 && tracker >= 0 && tracker < players)
            sp->setI16(kSpTrackPlayer, static_cast<int16_t>(10 * (((tracker - offset) % players + players) % players)));
    }
    if (Status s = WriteRecord(ResolveInFolder(folder, "Temp.zra"), 1, *sp); !s)
        return s;
    return WriteRecord(ResolveInFolder(folder, "Temp.cfa"), 1, *ss);
}

MultiSeatAccumulator::MultiSeatAccumulator(const SimParamRecord& param, const SimSetupRecord& setup,
                                           std::filesystem::path folder)
    : param_(param), setup_(setup), folder_(std::move(folder)), mass_(param.MassData() != 0),
      handsPerHour_(param.HandsPerHour()), switchSeats_(param.RemoveSeatEffect() != 0)
{
}

Status MultiSeatAccumulator::Begin(IZrG&, ResultSet&)
{
    if (handsPerHour_ <= 0)
        return Status::Error("Hands per Hour must be above 0 to run a simulation.");
    map_ = SeatMap::From(param_, setup_);
    if (map_.seatsInUse < 1)
        return Status::Error("No player takes a seat at the table.");
    squareSum_.fill(0.0);
    sampledRounds_ = 0;
    return Status::Ok();
}

Status MultiSeatAccumulator::BeforeChunk(IZrG& e, int64_t c)
{
    if (c <= 1 || !switchSeats_)
        return Status::Ok();
    map_.Switch();
    if (Status s = WriteSwitchedSetUp(folder_, param_, setup_, map_.playerOffset); !s)
        return s;
    if (!e.NewSim("Temp"))
        return Status::Error("The moved set-up could not be loaded: " + e.LastError());
    return Status::Ok();
}

Status MultiSeatAccumulator::Add(IZrG& e, int64_t c, ResultSet& r)
{
    if (Status s = AddChunkRounds(e, handsPerHour_, r); !s)
        return s;
    const int64_t rounds = e.Rounds;
    const bool inWindow = c <= kVarianceChunks;
    const int n = map_.seatsInUse;

    // Rounds sat out by every hand; rounds played once per player, from his main seat.
    for (int s = 0; s < n; ++s) {
        const int row = map_.RowOfSeat(s);
        const int64_t skipped = e.zxhndskptot1(s);
        r.Result009(row) += static_cast<double>(skipped);
        if (map_.MainSeat(s))
            r.Result134(row) += static_cast<double>(rounds - skipped);
    }

    for (int row = 0; row < 7; ++row)
        r.Result135(row) = r.Result024(row) = r.Result011(row) = r.Result008(row) = r.Result007(row) =
            r.Result005(row) = r.Result006(row) = 0;
    for (int s = 0; s < n; ++s) {
        const int row = map_.RowOfSeat(s);
        const SeatPass pass{s, row, map_.MainSeat(s), mass_, inWindow, s == 0};
        if (Status st = AddSeatChunk(e, pass, squareSum_[static_cast<size_t>(row)], r); !st)
            return st;
    }
    for (int p = 0; p < map_.players; ++p)
        AddSeatTotals(r, p);

    if (mass_) {
        for (int p = 0; p < map_.players; ++p)
            AddPlayerStreaks(e, p, map_.RowOfPlayer(p), r);
        for (int s = 0; s < n; ++s)
            AddSeatDrawdowns(e, s, map_.RowOfSeat(s), r);
    }
    for (int s = 0; s < n; ++s)
        AddSeatBonuses(e, s, map_.RowOfSeat(s), r);
    // The sessions of seats not in use (none are played there) go to the first row.
    for (int s = 0; s < 7; ++s)
        AddSeatSessions(e, s, s < n ? map_.RowOfSeat(s) : 0, r);
    AddChunkVariance(e, {c, kVarianceChunks, handsPerHour_, map_.players, squareSum_, sampledRounds_}, r);
    return Status::Ok();
}

} // namespace kel
