#include "run/accumulate.h"

#include <cmath>

namespace kel {

namespace {

constexpr int kSeat = 0; // the single-table engine plays seat 0 only

} // namespace

// The passes of one engine seat into one result row: true count (with the variance data while
// the window is open), penetration bands, running count, depth and hand type with the detailed
// statistics, and bet size. The depth count sums come from a player's main seat alone.
Status AddSeatChunk(IZrG& e, const SeatPass& p, double& squareSum, ResultSet& r)
{
    const int row = p.row;
    // True count: the program's index i holds the engine's cell 80 - i.
    for (int i = 0; i <= 80; ++i) {
        const int32_t k = 81 * p.seat + 80 - i;
        r.Result077(i, row) += e.zxsttccntocc(k);
        r.Result078(i, row) += e.zxsttccnthdw(k);
        r.Result080(i, row) += e.zxsttccnthdt(k);
        r.Result081(i, row) += e.zxsttccntpbj(k);
        r.Result082(i, row) += 5.0 * e.zxsttccnttub(k);
        r.Result083(i, row) += e.zxsttccnttwl(k);
        r.Result084(i, row) += e.zxsttccntspl(k);
        r.Result089(i, row) += 5.0 * e.zxsttccnttubI(k);
        r.Result090(i, row) += e.zxsttccntINS(k);
        r.Result091(i, row) += e.zxsttccntDD(k);
        r.Result092(i, row) += e.zxsttccntINSub(k);
        r.Result093(i, row) += e.zxsttccntDDub(k);
        r.Result098(i, row) += e.zxsttccntpbjub(k);
        r.Result094(i, row) += e.zxsttccntsplub(k);
        r.Result095(i, row) += e.zxsttccntINSwl(k);
        r.Result096(i, row) += e.zxsttccntDDwl(k) / 5.0;
        r.Result097(i, row) += e.zxsttccntSPLwl(k) / 5.0;
        if (p.inWindow && e.zxsttccntsqn(k) > 0) {
            const float sqr = e.zxsttccntsqr(k);
            if (!std::isfinite(sqr))
                return Status::Error("The engine's squared results overflowed at true count " +
                                     std::to_string(k - 40) + ".");
            r.Result085(i, row) += sqr;
            r.Result086(i, row) += e.zxsttccntsqn(k);
            r.Result087(i, row) += e.zxsttccntsqh(k);
            squareSum += sqr;
        }
        r.Result079(i, row) =
            r.Result084(i, row) + r.Result077(i, row) - r.Result078(i, row) - r.Result080(i, row);
    }

    if (p.mass) {
        // True count by penetration band: a = count step, b = band.
        for (int b = 0; b <= 10; ++b) {
            for (int a = 0; a <= 7; ++a) {
                const int32_t k = a + 8 * b + 88 * p.seat;
                r.Result099(a, b, row) += e.zxsttccntoccf(k);
                r.Result100(a, b, row) += e.zxsttccnthdwf(k);
                r.Result102(a, b, row) += e.zxsttccnthdtf(k);
                r.Result103(a, b, row) += e.zxsttccntpbjf(k);
                r.Result104(a, b, row) += 5.0 * e.zxsttccnttubf(k);
                r.Result105(a, b, row) += e.zxsttccnttwlf(k);
                r.Result106(a, b, row) += e.zxsttccntsplf(k);
                if (p.inWindow && e.zxsttccntsqnf(k) > 0) {
                    r.Result107(a, b, row) += 25.0 * e.zxsttccntsqrf(k);
                    r.Result108(a, b, row) += 25.0 * e.zxsttccntsqnf(k);
                    r.Result109(a, b, row) += e.zxsttccntsqhf(k);
                }
                r.Result101(a, b, row) = r.Result106(a, b, row) + r.Result099(a, b, row) -
                                           r.Result100(a, b, row) - r.Result102(a, b, row);
            }
        }

        // Running count: the program's index i holds the engine's cell 140 - i.
        for (int i = 0; i <= 140; ++i) {
            const int32_t k = 141 * p.seat + 140 - i;
            r.Result069(i, row) += e.zxstrccntocc(k);
            r.Result070(i, row) += e.zxstrccnthdw(k);
            r.Result072(i, row) += e.zxstrccnthdt(k);
            r.Result073(i, row) += e.zxstrccntpbj(k);
            r.Result074(i, row) += 5.0 * e.zxstrccnttub(k);
            r.Result075(i, row) += e.zxstrccnttwl(k);
            r.Result076(i, row) += e.zxstrccntspl(k);
            r.Result071(i, row) =
                r.Result076(i, row) + r.Result069(i, row) - r.Result070(i, row) - r.Result072(i, row);
            r.Result124(i, row) += 5.0 * e.zxstrccnttubI(k);
            r.Result125(i, row) += e.zxstrccntINS(k);
            r.Result126(i, row) += e.zxstrccntDD(k);
            r.Result127(i, row) += e.zxstrccntINSub(k);
            r.Result128(i, row) += e.zxstrccntDDub(k);
            r.Result129(i, row) += e.zxstrccntsplub(k);
            r.Result130(i, row) += e.zxstrccntINSwl(k);
            r.Result131(i, row) += e.zxstrccntDDwl(k) / 5.0;
            r.Result132(i, row) += e.zxstrccntSPLwl(k) / 5.0;
            r.Result133(i, row) += e.zxstrccntpbjub(k);
        }

        // Depth in the shoe: the table's cards and rounds by round number, then the seat's.
        if (p.tableDepth) {
            for (int d = 0; d <= 79; ++d) {
                r.Result058(d) += e.zxstatcrddep(d);
                r.Result136(d) += e.zxstathndocc2(d);
            }
        }
        for (int d = 0; d <= 79; ++d) {
            const int32_t k = 80 * p.seat + d;
            r.Result060(d, row) += e.zxstatuwlhnd(k);
            r.Result061(d, row) += 5.0 * e.zxstatbethnd(k);
            r.Result062(d, row) += e.zxstatwindep(k);
            r.Result064(d, row) += e.zxstattiedep(k);
            if (p.mainSeat) {
                r.Result152(d, row) += e.zxstatTCdep(k);
                r.Result153(d, row) += e.zxstatRCdep(k);
            }
            r.Result065(d, row) += e.zxstatspldep(k);
            r.Result066(d, row) += e.zxstatskidep(k);
            r.Result059(d, row) += e.zxstathndocc(k);
            r.Result063(d, row) = r.Result059(d, row) + r.Result065(d, row) - r.Result062(d, row) -
                                    r.Result064(d, row) - r.Result066(d, row);
        }

        // Hand type by dealer up card: the engine's column 0 (the ace) is the program's last.
        for (int j = 0; j <= 19; ++j) {
            for (int u = 0; u <= 9; ++u) {
                const int32_t k = 200 * p.seat + 10 * j + u;
                const int col = u == 0 ? 9 : u - 1;
                r.Result049(col, j, row) += e.zxply1tablup(k);
                r.Result050(col, j, row) += e.zxply1tabdpu(k);
                r.Result051(col, j, row) += e.zxhtvdocctab(k);
                r.Result052(col, j, row) += e.zxspvdocctab(k);
                r.Result053(col, j, row) += 5.0 * e.zxtotunbethd(k);
                r.Result054(col, j, row) += 5.0 * e.zxtotunbetsp(k);
                r.Result139(col, j, row) += e.zxwnbyhandtp(k);
                r.Result140(col, j, row) += e.zxwnbyhandsp(k);
                r.Result137(col, j, row) += e.zxpsbyhandtp(k);
                r.Result138(col, j, row) += e.zxpsbyhandsp(k);
            }
        }
    }

    // Bet size. Rows 0..52 of the stake are half units, rows 53..55 whole units (53) or the
    // doubled amount (54, 55); rows 51 and 52 of the result are half units.
    for (int i = 0; i <= 55; ++i) {
        const int32_t k = 56 * p.seat + i;
        r.Result067(0, i, row) += e.zxply1tableu1(k);
        r.Result067(1, i, row) += e.zxply1tableu2(k);
        r.Result067(3, i, row) += e.zxply1tableu4(k);
        const int64_t stakeFactor = i <= 52 ? 5 : (i == 53 ? 10 : 20);
        r.Result067(4, i, row) += static_cast<double>(stakeFactor * e.zxply1tableu5(k));
        const int64_t resultFactor = (i == 51 || i == 52) ? 5 : 1;
        r.Result067(5, i, row) += static_cast<double>(resultFactor * e.zxply1tableu6(k));
        r.Result067(2, i, row) = r.Result067(0, i, row) - r.Result067(1, i, row) - r.Result067(3, i, row);
    }

    return Status::Ok();
}

void AddSeatTotals(ResultSet& r, int row)
{
    for (int i = 0; i <= 80; ++i) {
        r.Result006(row) += r.Result078(i, row);
        r.Result005(row) += r.Result084(i, row);
        r.Result007(row) += r.Result079(i, row);
        r.Result008(row) += r.Result080(i, row);
        r.Result011(row) += r.Result083(i, row);
        r.Result024(row) += r.Result082(i, row);
        // The Summary divides by this total as twice the initial bets.
        r.Result135(row) += 2.0 * r.Result089(i, row);
    }
}

StandardAccumulator::StandardAccumulator(const SimParamRecord& param)
    : mass_(param.MassData() != 0), handsPerHour_(param.HandsPerHour())
{
}

Status StandardAccumulator::Begin(IZrG&, ResultSet&)
{
    // Every hour figure divides by it; a zero here would fill the hours with infinities.
    if (handsPerHour_ <= 0)
        return Status::Error("Hands per Hour must be above 0 to run a simulation.");
    seatSquareSum_.fill(0.0);
    sampledRounds_ = 0;
    return Status::Ok();
}

Status AddChunkRounds(IZrG& e, int32_t handsPerHour, ResultSet& r)
{
    const int64_t rounds = e.Rounds;
    if (rounds < 0 || rounds > 1'000'000)
        return Status::Error("The engine reported " + std::to_string(rounds) + " rounds for one call.");
    r.Result004 += static_cast<double>(rounds);
    r.Result003 = r.Result004 / handsPerHour;
    return Status::Ok();
}

void AddPlayerStreaks(IZrG& e, int player, int row, ResultSet& r)
{
    for (int i = 0; i <= 419; ++i)
        r.Result057(i, row) += e.zxstreakunhr(i, player);
    for (int i = 0; i <= 41; ++i) {
        r.Result056(i, row) += e.zxstreakhurs(i, player);
        r.Result055(i, row) += e.zxstreakhnds(i, player);
    }
}

void AddSeatDrawdowns(IZrG& e, int seat, int row, ResultSet& r)
{
    for (int i = 0; i <= 9; ++i)
        r.Result047(i, row) += e.zxplymdeutab(i, seat);
}

void AddSeatBonuses(IZrG& e, int seat, int row, ResultSet& r)
{
    r.Result116(row) += e.zxBonusN1(seat);
    r.Result117(row) += e.zxBonusN2(seat);
    r.Result118(row) += e.zxBonusN3(seat);
    r.Result119(row) += e.zxBonusU1(seat) / 5.0;
    r.Result120(row) += e.zxBonusU2(seat) / 5.0;
    r.Result121(row) += e.zxBonusU3(seat) / 5.0;
}

void AddSeatSessions(IZrG& e, int seat, int row, ResultSet& r)
{
    r.Result147(row) += e.zSessWon(seat);
    r.Result148(row) += e.zSessLost(seat);
    r.Result149(row) += e.zSessTarget(seat);
    r.Result146(row) += e.zSessNum(seat);
    r.Result150(row) += e.zSessBankrupt(seat);
}

void AddChunkVariance(IZrG& e, const VarianceWindow& w, ResultSet& r)
{
    // Shuffles, the variance window and the variance total.
    for (int m = 0; m <= 10; ++m)
        r.Result151(m) += e.zMiscPots(m);
    r.Result002 = e.xnumshuffle;
    if (w.chunk == w.windowChunks)
        e.SDOn = 0;
    r.Result122 += r.Result002;
    const bool inWindow = w.chunk <= w.windowChunks;
    if (inWindow)
        w.sampledRounds += e.Rounds;
    // The per-hour deviation is sampled over the rounds of the variance window.
    r.Result123 = static_cast<double>(w.sampledRounds) / w.handsPerHour;
    // Past the window the squared sums are extrapolated to the whole run by its rounds (the last
    // chunk may be short), which for whole chunks is the window's total / chunks in it x chunks.
    for (int p = 0; p < w.rows; ++p) {
        const double sum = w.squareSum[static_cast<size_t>(p)];
        if (!inWindow && w.sampledRounds > 0)
            r.Result088(p) = sum / static_cast<double>(w.sampledRounds) * r.Result004;
        else
            r.Result088(p) = sum;
    }
}

Status StandardAccumulator::Add(IZrG& e, int64_t c, ResultSet& r)
{
    if (Status s = AddChunkRounds(e, handsPerHour_, r); !s)
        return s;
    const int64_t rounds = e.Rounds;
    const bool inWindow = c <= kVarianceChunks;

    // Rounds sat out and played.
    {
        const int64_t skipped = e.zxhndskptot1(kSeat);
        r.Result009(kSeat) += static_cast<double>(skipped);
        r.Result134(kSeat) += static_cast<double>(rounds - skipped);
    }

    // The seat totals are rebuilt from the cumulative cells, never kept as running sums.
    r.Result006(kSeat) = r.Result005(kSeat) = r.Result007(kSeat) = r.Result008(kSeat) = 0;
    r.Result011(kSeat) = r.Result024(kSeat) = r.Result135(kSeat) = 0;
    const SeatPass pass{kSeat, kSeat, true, mass_, inWindow};
    if (Status s = AddSeatChunk(e, pass, seatSquareSum_[kSeat], r); !s)
        return s;
    AddSeatTotals(r, kSeat);

    if (mass_) {
        AddPlayerStreaks(e, kSeat, kSeat, r);
        AddSeatDrawdowns(e, kSeat, kSeat, r);
        for (int i = 0; i <= 69; ++i) {
            r.Result110(i) += e.zxinf(i);
            r.Result111(i) += e.zxinfn(i);
            r.Result112(i) += e.zxinfu(i);
        }
        for (int i = 0; i <= 199; ++i) {
            r.Result113(i) += e.zxinfb(i);
            r.Result114(i) += e.zxinfnb(i);
            r.Result115(i) += e.zxinfub(i);
        }
    }

    // Bonuses and sessions are kept for all seven seats.
    for (int s = 0; s <= 6; ++s) {
        AddSeatBonuses(e, s, s, r);
        AddSeatSessions(e, s, s, r);
    }
    AddChunkVariance(e, {c, kVarianceChunks, handsPerHour_, 7, seatSquareSum_, sampledRounds_}, r);
    return Status::Ok();
}

} // namespace kel
