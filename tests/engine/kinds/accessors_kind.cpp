// The statistics accessors of one build kind (this file is compiled once per kind): every
// accessor reads its own table, element by element, over exactly the table size of its build;
// any index outside the table, and every index of a table the build does not have, reads 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "../config_fixture.h"
#include "engine/zrg.h"

namespace kel {
namespace {

template <typename Table>
void FillPattern(Table& t, int32_t base)
{
    for (size_t n = 0; n < t.v.size(); ++n)
        t.v[n] = static_cast<typename decltype(t.v)::value_type>(base + static_cast<int32_t>(n) + 1);
}

struct Case {
    const char* name;
    std::array<int32_t, 5> size;  // elements, by build kind 1..5 (sizes from the interface tables)
    int32_t dimI;                 // first dimension of a table read by (i, j [, k]); 0 for one index
    int32_t dimK;                 // count-index dimension of a table read by (i, j, k)
    bool clearedByNewSim;
    void (*fill)(ZrG&, int32_t base);
    double (*read)(const IZrG&, int32_t i, int32_t j, int32_t k);
};

const Case kCases[] = {
    {"zxsttccntocc", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntocc, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntocc(i)); }},
    {"zxsttccnthdw", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccnthdw, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnthdw(i)); }},
    {"zxsttccnthdt", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccnthdt, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnthdt(i)); }},
    {"zxsttccntpbj", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntpbj, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntpbj(i)); }},
    {"zxsttccnttub", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccnttub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnttub(i)); }},
    {"zxsttccnttwl", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccnttwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnttwl(i)); }},
    {"zxsttccntspl", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntspl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntspl(i)); }},
    {"zxsttccntsqr", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntsqr, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqr(i)); }},
    {"zxsttccntsqh", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntsqh, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqh(i)); }},
    {"zxsttccntsqn", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntsqn, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqn(i)); }},
    {"zxstrccntocc", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntocc, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntocc(i)); }},
    {"zxstrccnthdw", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccnthdw, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccnthdw(i)); }},
    {"zxstrccnthdt", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccnthdt, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccnthdt(i)); }},
    {"zxstrccntpbj", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntpbj, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntpbj(i)); }},
    {"zxstrccnttub", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccnttub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccnttub(i)); }},
    {"zxstrccnttwl", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccnttwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccnttwl(i)); }},
    {"zxstrccntspl", {141, 141, 987, 141, 987}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntspl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntspl(i)); }},
    {"zxply1tablup", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxply1tablup, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tablup(i)); }},
    {"zxply1tabdpu", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxply1tabdpu, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tabdpu(i)); }},
    {"zxhtvdocctab", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxhtvdocctab, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxhtvdocctab(i)); }},
    {"zxspvdocctab", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxspvdocctab, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxspvdocctab(i)); }},
    {"zxtotunbethd", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxtotunbethd, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxtotunbethd(i)); }},
    {"zxtotunbetsp", {201, 201, 1401, 201, 1401}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxtotunbetsp, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxtotunbetsp(i)); }},
    {"zxwnbyhandtp", {201, 201, 1401, 201, 1401}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxwnbyhandtp, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxwnbyhandtp(i)); }},
    {"GetReport1", {0, 0, 0, 81, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ig.GetReport1, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.GetReport1(i)); }},
    {"GetReport2", {0, 0, 0, 81, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ig.GetReport2, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.GetReport2(i)); }},
    {"GetReport3", {0, 0, 0, 81, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ig.GetReport3, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.GetReport3(i)); }},
    {"zxpsbyhandtp", {201, 201, 1401, 201, 1401}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxpsbyhandtp, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxpsbyhandtp(i)); }},
    {"zxwnbyhandsp", {201, 201, 1401, 201, 1401}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxwnbyhandsp, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxwnbyhandsp(i)); }},
    {"zxpsbyhandsp", {201, 201, 1401, 201, 1401}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ht.zxpsbyhandsp, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxpsbyhandsp(i)); }},
    {"zHardHitI", {0, 0, 0, 3051, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ig.zHardHitI, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zHardHitI(i)); }},
    {"zHardHitn", {0, 0, 0, 3051, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.ig.zHardHitn, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zHardHitn(i)); }},
    {"zQVNwlsq", {0, 19951, 0, 0, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.qv.zQVNwlsq, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNwlsq(i)); }},
    {"zQVNwlsqDAS", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNwlsqDAS(i)); }},
    {"zQVNwlDAS", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNwlDAS(i)); }},
    {"zxstatuwlhnd", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatuwlhnd, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatuwlhnd(i)); }},
    {"zxstatbethnd", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatbethnd, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatbethnd(i)); }},
    {"zxstatwindep", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatwindep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatwindep(i)); }},
    {"zxstattiedep", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstattiedep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstattiedep(i)); }},
    {"zxstatTCdep", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatTCdep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatTCdep(i)); }},
    {"zxstatRCdep", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatRCdep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatRCdep(i)); }},
    {"zxstatspldep", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatspldep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatspldep(i)); }},
    {"zxstatskidep", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatskidep(i)); }},
    {"zxply1tableu1", {80, 80, 392, 80, 392}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.bs.zxply1tableu1, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tableu1(i)); }},
    {"zxply1tableu2", {80, 80, 392, 80, 392}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.bs.zxply1tableu2, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tableu2(i)); }},
    {"zxply1tableu4", {80, 80, 392, 80, 392}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.bs.zxply1tableu4, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tableu4(i)); }},
    {"zxply1tableu5", {80, 80, 392, 80, 392}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.bs.zxply1tableu5, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tableu5(i)); }},
    {"zxply1tableu6", {80, 80, 392, 80, 392}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.bs.zxply1tableu6, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxply1tableu6(i)); }},
    {"zxstatcrddep", {80, 80, 80, 80, 80}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstatcrddep, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstatcrddep(i)); }},
    {"zxstathndcnt", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstathndcnt(i)); }},
    {"zxstathndocc", {80, 80, 560, 80, 560}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstathndocc, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstathndocc(i)); }},
    {"zxstathndocc2", {80, 80, 80, 80, 80}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.dp.zxstathndocc2, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstathndocc2(i)); }},
    {"zxstreakunhr", {2940, 2940, 2940, 2940, 2940}, 420, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.sk.zxstreakunhr, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zxstreakunhr(i, j)); }},
    {"zxstreakhurs", {294, 294, 294, 294, 294}, 42, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.sk.zxstreakhurs, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zxstreakhurs(i, j)); }},
    {"zxstreakhnds", {294, 294, 294, 294, 294}, 42, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.sk.zxstreakhnds, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zxstreakhnds(i, j)); }},
    {"zxplymdeutab", {70, 70, 70, 70, 70}, 10, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.sk.zxplymdeutab, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zxplymdeutab(i, j)); }},
    {"zxhndskptot1", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxhndskptot1, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxhndskptot1(i)); }},
    {"zxsttccntoccf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntoccf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntoccf(i)); }},
    {"zxsttccnthdwf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccnthdwf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnthdwf(i)); }},
    {"zxsttccnthdtf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccnthdtf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnthdtf(i)); }},
    {"zxsttccntpbjf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntpbjf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntpbjf(i)); }},
    {"zxsttccnttubf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccnttubf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnttubf(i)); }},
    {"zxsttccnttwlf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccnttwlf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnttwlf(i)); }},
    {"zxsttccntsplf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntsplf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsplf(i)); }},
    {"zxsttccntsqrf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntsqrf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqrf(i)); }},
    {"zxsttccntsqhf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntsqhf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqhf(i)); }},
    {"zxsttccntsqnf", {88, 88, 616, 88, 616}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.fl.zxsttccntsqnf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsqnf(i)); }},
    {"zxinf", {70, 70, 70, 70, 70}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinf, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinf(i)); }},
    {"zxinfn", {70, 70, 70, 70, 70}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinfn, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinfn(i)); }},
    {"zxinfu", {70, 70, 70, 70, 70}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinfu, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinfu(i)); }},
    {"zxinfb", {200, 200, 200, 200, 200}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinfb, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinfb(i)); }},
    {"zxinfnb", {200, 200, 200, 200, 200}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinfnb, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinfnb(i)); }},
    {"zxinfub", {200, 200, 200, 200, 200}, 0, 0, true,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.inf.zxinfub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxinfub(i)); }},
    {"zxstrccnttubI", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccnttubI, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccnttubI(i)); }},
    {"zxstrccntINS", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntINS, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntINS(i)); }},
    {"zxstrccntDD", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntDD, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntDD(i)); }},
    {"zxstrccntINSub", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntINSub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntINSub(i)); }},
    {"zxstrccntDDub", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntDDub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntDDub(i)); }},
    {"zxsttccnttubI", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccnttubI, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccnttubI(i)); }},
    {"zxsttccntINS", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntINS, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntINS(i)); }},
    {"zxsttccntDD", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntDD, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntDD(i)); }},
    {"zxsttccntINSub", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntINSub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntINSub(i)); }},
    {"zxsttccntDDub", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntDDub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntDDub(i)); }},
    {"zxsttccntsplub", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntsplub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntsplub(i)); }},
    {"zxstrccntsplub", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntsplub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntsplub(i)); }},
    {"zxstrccntpbjub", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntpbjub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntpbjub(i)); }},
    {"zxsttccntpbjub", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntpbjub, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntpbjub(i)); }},
    {"zxsttccntDDwl", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntDDwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntDDwl(i)); }},
    {"zxsttccntINSwl", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntINSwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntINSwl(i)); }},
    {"zxsttccntSPLwl", {81, 81, 567, 81, 567}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tc.zxsttccntSPLwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxsttccntSPLwl(i)); }},
    {"zxstrccntDDwl", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntDDwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntDDwl(i)); }},
    {"zxstrccntINSwl", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntINSwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntINSwl(i)); }},
    {"zxstrccntSPLwl", {141, 141, 987, 141, 987}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.rc.zxstrccntSPLwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxstrccntSPLwl(i)); }},
    {"zxBonusN2", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusN2, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusN2(i)); }},
    {"zxBonusN3", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusN3, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusN3(i)); }},
    {"zxBonusN1", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusN1, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusN1(i)); }},
    {"zyBonusN", {0, 0, 0, 0, 112}, 16, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tr.zyBonusN, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zyBonusN(i, j)); }},
    {"zzBonusN", {0, 0, 0, 0, 1701}, 3, 81, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tr.zzBonusN, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t k) { return static_cast<double>(z.zzBonusN(i, j, k)); }},
    {"zzBonusN2", {0, 0, 0, 0, 1701}, 3, 81, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tr.zzBonusN2, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t k) { return static_cast<double>(z.zzBonusN2(i, j, k)); }},
    {"zxBonusU2", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusU2, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusU2(i)); }},
    {"zxBonusU3", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusU3, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusU3(i)); }},
    {"zxBonusU1", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zxBonusU1, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zxBonusU1(i)); }},
    {"zyBonusU", {0, 0, 0, 0, 112}, 16, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tr.zyBonusU, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t) { return static_cast<double>(z.zyBonusU(i, j)); }},
    {"zzBonusU", {0, 0, 0, 0, 1701}, 3, 81, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.tr.zzBonusU, base); },
     [](const IZrG& z, int32_t i, int32_t j, int32_t k) { return static_cast<double>(z.zzBonusU(i, j, k)); }},
    {"zMiscPots", {11, 11, 11, 11, 11}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zMiscPots, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zMiscPots(i)); }},
    {"zSessBankrupt", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zSessBankrupt, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zSessBankrupt(i)); }},
    {"zSessNum", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zSessNum, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zSessNum(i)); }},
    {"zSessTarget", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zSessTarget, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zSessTarget(i)); }},
    {"zSessLost", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zSessLost, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zSessLost(i)); }},
    {"zSessWon", {7, 7, 7, 7, 7}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.seat.zSessWon, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zSessWon(i)); }},
    {"zQVNocc", {0, 1995, 0, 0, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.qv.zQVNocc, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNocc(i)); }},
    {"zQVNspl", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNspl(i)); }},
    {"zQVNwl", {0, 1995, 0, 0, 0}, 0, 0, false,
     [](ZrG& z, int32_t base) { FillPattern(z.stats.qv.zQVNwl, base); },
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zQVNwl(i)); }},
    {"zindexDD", {0, 0, 0, 0, 0}, 0, 0, false,
     nullptr,
     [](const IZrG& z, int32_t i, int32_t, int32_t) { return static_cast<double>(z.zindexDD(i)); }},
};

constexpr int32_t kBaseStep = 100000;  // distinct values per table, exact even in a single

int32_t SizeOf(const Case& c) { return c.size[kBuildKind - 1]; }

// The cases cover exactly the accessors of the engine interface, each once, each read with the
// number of indexes the interface gives it.
TEST(Accessors, CasesCoverEveryAccessorOfTheInterfaceOnce)
{
    struct Declared {
        const char* name;
        int indexes;
    };
#define KEL_DECLARED1(T, name) Declared{#name, 1},
#define KEL_DECLARED2(T, name) Declared{#name, 2},
#define KEL_DECLARED3(T, name) Declared{#name, 3},
    const Declared declared[] = {KEL_ZRG_ACCESSORS(KEL_DECLARED1, KEL_DECLARED2, KEL_DECLARED3)};
#undef KEL_DECLARED1
#undef KEL_DECLARED2
#undef KEL_DECLARED3
    // Indexes each case reads with; 0 for a table no build has (any index reads 0 there).
    std::map<std::string, int> cases;
    for (const Case& c : kCases) {
        const bool inSomeBuild = c.size != std::array<int32_t, 5>{};
        const int indexes = !inSomeBuild ? 0 : c.dimK > 0 ? 3 : c.dimI > 0 ? 2 : 1;
        EXPECT_TRUE(cases.emplace(c.name, indexes).second) << c.name << " twice";
    }
    std::map<std::string, int> interface;
    for (const Declared& d : declared)
        interface.emplace(d.name, d.indexes);
    EXPECT_EQ(interface.size(), std::size(declared)) << "an accessor declared twice";
    for (const auto& [name, indexes] : interface) {
        auto it = cases.find(name);
        if (it == cases.end()) {
            ADD_FAILURE() << name << " has no case";
        } else if (it->second != 0) {
            EXPECT_EQ(it->second, indexes) << name;
        }
    }
    for (const auto& [name, indexes] : cases)
        EXPECT_TRUE(interface.count(name)) << name << " is no accessor of the interface";
}

TEST(Accessors, EachReadsItsOwnTableOverExactlyItsSize)
{
    auto z = std::make_unique<ZrG>();
    for (size_t n = 0; n < std::size(kCases); ++n)
        if (kCases[n].fill)
            kCases[n].fill(*z, static_cast<int32_t>(n) * kBaseStep);
    const IZrG& api = *z;

    for (size_t n = 0; n < std::size(kCases); ++n) {
        const Case& c = kCases[n];
        const int32_t size = SizeOf(c);
        const double base = static_cast<double>(n) * kBaseStep;
        int wrong = 0;
        auto expect = [&](int32_t i, int32_t j, int32_t k, double want) {
            if (c.read(api, i, j, k) != want && ++wrong <= 3)
                ADD_FAILURE() << c.name << "(" << i << ", " << j << ", " << k << ") should be " << want;
        };
        if (c.dimI == 0) {
            for (int32_t i = 0; i < size; ++i)
                expect(i, 0, 0, base + i + 1);
            for (int32_t i : {size, size + 1, -1, 1 << 30, INT32_MIN})
                expect(i, 0, 0, 0);
        } else if (c.dimK == 0) {
            const int32_t I = c.dimI, J = size / c.dimI;
            for (int32_t j = 0; j < J; ++j)
                for (int32_t i = 0; i < I; ++i)
                    expect(i, j, 0, base + j * I + i + 1);
            expect(I, 0, 0, 0);  // inside the flat table, outside its row
            expect(0, J, 0, 0);
            expect(-1, 1, 0, 0);
            expect(0, -1, 0, 0);
        } else {
            const int32_t I = c.dimI, K = c.dimK, J = size / (c.dimI * c.dimK);
            for (int32_t k = 0; k < K && J > 0; ++k)
                for (int32_t j = 0; j < J; ++j)
                    for (int32_t i = 0; i < I; ++i)
                        expect(i, j, k, base + (k * J + j) * I + i + 1);
            expect(I, 0, 0, 0);
            expect(0, 7, 0, 0);
            expect(0, 0, 81, 0);
            expect(0, 0, -1, 0);
        }
        EXPECT_EQ(wrong, 0) << c.name << " on build kind " << kBuildKind;
    }
}

TEST(Accessors, NewSimClearsTheTablesThatOutliveACall)
{
    test::ConfigFolder cfg;
    cfg.Write();
    auto z = std::make_unique<ZrG>();
    z->Path = cfg.Path();
    for (size_t n = 0; n < std::size(kCases); ++n)
        if (kCases[n].fill)
            kCases[n].fill(*z, static_cast<int32_t>(n) * kBaseStep);
    ASSERT_TRUE(z->PreSim("conf")) << z->LastError();
    for (size_t n = 0; n < std::size(kCases); ++n) {
        const Case& c = kCases[n];
        if (SizeOf(c) == 0)
            continue;
        const double first = c.read(*z, 0, 0, 0);
        EXPECT_EQ(first, c.clearedByNewSim ? 0.0 : n * kBaseStep + 1.0) << c.name;
    }
}

TEST(Accessors, SinglesReadAsLongRoundHalvesToEven)
{
    auto z = std::make_unique<ZrG>();
    struct Case { float stored; int32_t read; };
    for (Case c : {Case{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {225.0f, 225}, {1e6f + 0.75f, 1000001}}) {
        z->stats.fl.zxsttccntsqnf[3] = c.stored;
        EXPECT_EQ(z->zxsttccntsqnf(3), c.read) << c.stored;
    }
    EXPECT_TRUE(z->LastError().empty());
    z->stats.fl.zxsttccntsqnf[3] = 3e9f;
    EXPECT_EQ(z->zxsttccntsqnf(3), INT32_MAX);
    EXPECT_NE(z->LastError().find("Overflow"), std::string::npos);
}

// The sums a large payout or bet passes the 32-bit range with, results, stakes and their squares
// by true count, are handed on whole, of either sign.
TEST(Accessors, WideSumsReadWhole)
{
    auto z = std::make_unique<ZrG>();
    const IZrG& api = *z;
    for (int64_t v : {int64_t{3'000'000'000}, int64_t{-5'000'000'000}, int64_t{1} << 52}) {
        z->stats.tc.zxsttccnttwl[3] = v;
        z->stats.tc.zxsttccnttub[3] = v;
        z->stats.tc.zxsttccntsqn[3] = static_cast<double>(v < 0 ? -v : v);
        EXPECT_EQ(api.zxsttccnttwl(3), static_cast<double>(v));
        EXPECT_EQ(api.zxsttccnttub(3), static_cast<double>(v));
        EXPECT_EQ(api.zxsttccntsqn(3), static_cast<double>(v < 0 ? -v : v));
        if constexpr (kTrackingBuild) {
            z->stats.tr.zzBonusU[5] = v;
            z->stats.tr.zyBonusU[5] = v;
            EXPECT_EQ(api.zzBonusU(2, 1, 0), static_cast<double>(v));
            EXPECT_EQ(api.zyBonusU(5, 0), static_cast<double>(v));
        }
    }
    EXPECT_TRUE(z->LastError().empty());
}

} // namespace
} // namespace kel
