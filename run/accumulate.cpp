#include "run/accumulate.h"

#include <cmath>

namespace kel {

namespace {

constexpr int kSeat = 0; // the single-table engine plays seat 0 only

} // namespace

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

Status StandardAccumulator::Add(IZrG& e, int64_t c, ResultSet& r)
{
    const int64_t rounds = e.Rounds;
    if (rounds < 0 || rounds > 1'000'000)
        return Status::Error("The engine reported " + std::to_string(rounds) + " rounds for one call.");
    const bool inWindow = c <= kVarianceChunks;

    // Rounds and hours.
    r.Result004 += static_cast<double>(rounds);
    r.Result003 = r.Result004 / handsPerHour_;

    // Rounds sat out and played.
    {
        const int64_t skipped = e.zxhndskptot1(kSeat);
        r.Result009(kSeat) += static_cast<double>(skipped);
        r.Result134(kSeat) += static_cast<double>(rounds - skipped);
    }

    // True count: the program's index i holds the engine's cell 80 - i. The seat totals are
    // rebuilt from the cumulative cells, never kept as running sums of their own.
    r.Result006(kSeat) = r.Result005(kSeat) = r.Result007(kSeat) = r.Result008(kSeat) = 0;
    r.Result011(kSeat) = r.Result024(kSeat) = r.Result135(kSeat) = 0;
    for (int i = 0; i <= 80; ++i) {
        const int32_t k = 81 * kSeat + 80 - i;
        r.Result077(i, kSeat) += e.zxsttccntocc(k);
        r.Result078(i, kSeat) += e.zxsttccnthdw(k);
        r.Result080(i, kSeat) += e.zxsttccnthdt(k);
        r.Result081(i, kSeat) += e.zxsttccntpbj(k);
        r.Result082(i, kSeat) += 5.0 * e.zxsttccnttub(k);
        r.Result083(i, kSeat) += e.zxsttccnttwl(k);
        r.Result084(i, kSeat) += e.zxsttccntspl(k);
        r.Result089(i, kSeat) += 5.0 * e.zxsttccnttubI(k);
        r.Result090(i, kSeat) += e.zxsttccntINS(k);
        r.Result091(i, kSeat) += e.zxsttccntDD(k);
        r.Result092(i, kSeat) += e.zxsttccntINSub(k);
        r.Result093(i, kSeat) += e.zxsttccntDDub(k);
        r.Result098(i, kSeat) += e.zxsttccntpbjub(k);
        r.Result094(i, kSeat) += e.zxsttccntsplub(k);
        r.Result095(i, kSeat) += e.zxsttccntINSwl(k);
        r.Result096(i, kSeat) += e.zxsttccntDDwl(k) / 5.0;
        r.Result097(i, kSeat) += e.zxsttccntSPLwl(k) / 5.0;
        if (inWindow && e.zxsttccntsqn(k) > 0) {
            const float sqr = e.zxsttccntsqr(k);
            if (!std::isfinite(sqr))
                return Status::Error("The engine's squared results overflowed at true count " +
                                     std::to_string(k - 40) + ".");
            r.Result085(i, kSeat) += sqr;
            r.Result086(i, kSeat) += e.zxsttccntsqn(k);
            r.Result087(i, kSeat) += e.zxsttccntsqh(k);
            seatSquareSum_[kSeat] += sqr;
        }
        r.Result079(i, kSeat) =
            r.Result084(i, kSeat) + r.Result077(i, kSeat) - r.Result078(i, kSeat) - r.Result080(i, kSeat);
        r.Result006(kSeat) += r.Result078(i, kSeat);
        r.Result005(kSeat) += r.Result084(i, kSeat);
        r.Result007(kSeat) += r.Result079(i, kSeat);
        r.Result008(kSeat) += r.Result080(i, kSeat);
        r.Result011(kSeat) += r.Result083(i, kSeat);
        r.Result024(kSeat) += r.Result082(i, kSeat);
        // The Summary divides by this total as twice the initial bets.
        r.Result135(kSeat) += 2.0 * r.Result089(i, kSeat);
    }

    if (mass_) {
        // True count by penetration band: a = count step, b = band.
        for (int b = 0; b <= 10; ++b) {
            for (int a = 0; a <= 7; ++a) {
                const int32_t k = a + 8 * b + 88 * kSeat;
                r.Result099(a, b, kSeat) += e.zxsttccntoccf(k);
                r.Result100(a, b, kSeat) += e.zxsttccnthdwf(k);
                r.Result102(a, b, kSeat) += e.zxsttccnthdtf(k);
                r.Result103(a, b, kSeat) += e.zxsttccntpbjf(k);
                r.Result104(a, b, kSeat) += 5.0 * e.zxsttccnttubf(k);
                r.Result105(a, b, kSeat) += e.zxsttccnttwlf(k);
                r.Result106(a, b, kSeat) += e.zxsttccntsplf(k);
                if (inWindow && e.zxsttccntsqnf(k) > 0) {
                    r.Result107(a, b, kSeat) += 25.0 * e.zxsttccntsqrf(k);
                    r.Result108(a, b, kSeat) += 25.0 * e.zxsttccntsqnf(k);
                    r.Result109(a, b, kSeat) += e.zxsttccntsqhf(k);
                }
                r.Result101(a, b, kSeat) = r.Result106(a, b, kSeat) + r.Result099(a, b, kSeat) -
                                           r.Result100(a, b, kSeat) - r.Result102(a, b, kSeat);
            }
        }

        // Running count: the program's index i holds the engine's cell 140 - i.
        for (int i = 0; i <= 140; ++i) {
            const int32_t k = 141 * kSeat + 140 - i;
            r.Result069(i, kSeat) += e.zxstrccntocc(k);
            r.Result070(i, kSeat) += e.zxstrccnthdw(k);
            r.Result072(i, kSeat) += e.zxstrccnthdt(k);
            r.Result073(i, kSeat) += e.zxstrccntpbj(k);
            r.Result074(i, kSeat) += 5.0 * e.zxstrccnttub(k);
            r.Result075(i, kSeat) += e.zxstrccnttwl(k);
            r.Result076(i, kSeat) += e.zxstrccntspl(k);
            r.Result071(i, kSeat) =
                r.Result076(i, kSeat) + r.Result069(i, kSeat) - r.Result070(i, kSeat) - r.Result072(i, kSeat);
            r.Result124(i, kSeat) += 5.0 * e.zxstrccnttubI(k);
            r.Result125(i, kSeat) += e.zxstrccntINS(k);
            r.Result126(i, kSeat) += e.zxstrccntDD(k);
            r.Result127(i, kSeat) += e.zxstrccntINSub(k);
            r.Result128(i, kSeat) += e.zxstrccntDDub(k);
            r.Result129(i, kSeat) += e.zxstrccntsplub(k);
            r.Result130(i, kSeat) += e.zxstrccntINSwl(k);
            r.Result131(i, kSeat) += e.zxstrccntDDwl(k) / 5.0;
            r.Result132(i, kSeat) += e.zxstrccntSPLwl(k) / 5.0;
            r.Result133(i, kSeat) += e.zxstrccntpbjub(k);
        }

        // Depth in the shoe.
        for (int d = 0; d <= 79; ++d) {
            r.Result058(d) += e.zxstatcrddep(d);
            r.Result136(d) += e.zxstathndocc2(d);
        }
        for (int d = 0; d <= 79; ++d) {
            const int32_t k = 80 * kSeat + d;
            r.Result060(d, kSeat) += e.zxstatuwlhnd(k);
            r.Result061(d, kSeat) += 5.0 * e.zxstatbethnd(k);
            r.Result062(d, kSeat) += e.zxstatwindep(k);
            r.Result064(d, kSeat) += e.zxstattiedep(k);
            r.Result152(d, kSeat) += e.zxstatTCdep(k);
            r.Result153(d, kSeat) += e.zxstatRCdep(k);
            r.Result065(d, kSeat) += e.zxstatspldep(k);
            r.Result066(d, kSeat) += e.zxstatskidep(k);
            r.Result059(d, kSeat) += e.zxstathndocc(d);
            r.Result063(d, kSeat) = r.Result059(d, kSeat) + r.Result065(d, kSeat) - r.Result062(d, kSeat) -
                                    r.Result064(d, kSeat) - r.Result066(d, kSeat);
        }

        // Hand type by dealer up card: the engine's column 0 (the ace) is the program's last.
        for (int j = 0; j <= 19; ++j) {
            for (int u = 0; u <= 9; ++u) {
                const int32_t k = 200 * kSeat + 10 * j + u;
                const int col = u == 0 ? 9 : u - 1;
                r.Result049(col, j, kSeat) += e.zxply1tablup(k);
                r.Result050(col, j, kSeat) += e.zxply1tabdpu(k);
                r.Result051(col, j, kSeat) += e.zxhtvdocctab(k);
                r.Result052(col, j, kSeat) += e.zxspvdocctab(k);
                r.Result053(col, j, kSeat) += 5.0 * e.zxtotunbethd(k);
                r.Result054(col, j, kSeat) += 5.0 * e.zxtotunbetsp(k);
                r.Result139(col, j, kSeat) += e.zxwnbyhandtp(k);
                r.Result140(col, j, kSeat) += e.zxwnbyhandsp(k);
                r.Result137(col, j, kSeat) += e.zxpsbyhandtp(k);
                r.Result138(col, j, kSeat) += e.zxpsbyhandsp(k);
            }
        }
    }

    // Bet size. Rows 0..52 of the stake are half units, rows 53..55 whole units (53) or the
    // doubled amount (54, 55); rows 51 and 52 of the result are half units.
    for (int i = 0; i <= 55; ++i) {
        const int32_t k = 56 * kSeat + i;
        r.Result067(0, i, kSeat) += e.zxply1tableu1(k);
        r.Result067(1, i, kSeat) += e.zxply1tableu2(k);
        r.Result067(3, i, kSeat) += e.zxply1tableu4(k);
        const int64_t stakeFactor = i <= 52 ? 5 : (i == 53 ? 10 : 20);
        r.Result067(4, i, kSeat) += static_cast<double>(stakeFactor * e.zxply1tableu5(k));
        const int64_t resultFactor = (i == 51 || i == 52) ? 5 : 1;
        r.Result067(5, i, kSeat) += static_cast<double>(resultFactor * e.zxply1tableu6(k));
        r.Result067(2, i, kSeat) = r.Result067(0, i, kSeat) - r.Result067(1, i, kSeat) - r.Result067(3, i, kSeat);
    }

    if (mass_) {
        for (int i = 0; i <= 419; ++i)
            r.Result057(i, kSeat) += e.zxstreakunhr(i, kSeat);
        for (int i = 0; i <= 41; ++i) {
            r.Result056(i, kSeat) += e.zxstreakhurs(i, kSeat);
            r.Result055(i, kSeat) += e.zxstreakhnds(i, kSeat);
        }
        for (int i = 0; i <= 9; ++i)
            r.Result047(i, kSeat) += e.zxplymdeutab(i, kSeat);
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
        r.Result116(s) += e.zxBonusN1(s);
        r.Result117(s) += e.zxBonusN2(s);
        r.Result118(s) += e.zxBonusN3(s);
        r.Result119(s) += e.zxBonusU1(s) / 5.0;
        r.Result120(s) += e.zxBonusU2(s) / 5.0;
        r.Result121(s) += e.zxBonusU3(s) / 5.0;
    }
    for (int s = 0; s <= 6; ++s) {
        r.Result147(s) += e.zSessWon(s);
        r.Result148(s) += e.zSessLost(s);
        r.Result149(s) += e.zSessTarget(s);
        r.Result146(s) += e.zSessNum(s);
        r.Result150(s) += e.zSessBankrupt(s);
    }
    for (int m = 0; m <= 10; ++m)
        r.Result151(m) += e.zMiscPots(m);

    // Shuffles, the variance window and the variance total.
    r.Result002 = e.xnumshuffle;
    if (c == kVarianceChunks)
        e.SDOn = 0;
    r.Result122 += r.Result002;
    if (inWindow)
        sampledRounds_ += rounds;
    // The per-hour deviation is sampled over the rounds of the variance window.
    r.Result123 = static_cast<double>(sampledRounds_) / handsPerHour_;
    // Past the window the squared sums are extrapolated to the whole run by its rounds (the last
    // chunk may be short), which for whole chunks is the window's total / 7000 x chunks.
    for (int s = 0; s <= 6; ++s) {
        if (!inWindow && sampledRounds_ > 0)
            r.Result088(s) = seatSquareSum_[s] / static_cast<double>(sampledRounds_) * r.Result004;
        else
            r.Result088(s) = seatSquareSum_[s];
    }
    return Status::Ok();
}

} // namespace kel
