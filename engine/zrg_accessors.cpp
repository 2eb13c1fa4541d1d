// The statistics accessors: one element of one table each. An index outside the table reads 0;
// a table the build does not have reads 0 everywhere.
#include <cmath>
#include <limits>
#include <string>

#include "engine/zrg.h"

namespace kel {

// No macro here tests an index: it goes to the table's get as it came, so the rule for an index
// outside the table is kept there. The field and the accessor share one name, which must therefore
// exist both in the named stats group and as a declaration in the class.
#define LONG1(group, name) \
    int32_t ZrG::name(int32_t i) const { return stats.group.name.get(i); }
// The single is returned as a float with no rounding and no overflow report, unlike
// SINGLE_AS_LONG1 below, so its fraction reaches the caller.
#define SINGLE1(group, name) \
    float ZrG::name(int32_t i) const { return stats.group.name.get(i); }
#define DOUBLE1(group, name) \
    double ZrG::name(int32_t i) const { return stats.group.name.get(i); }
#define LONG2(group, name) \
    int32_t ZrG::name(int32_t i, int32_t j) const { return stats.group.name.get2(i, j); }
#define LONG3(group, name) \
    int32_t ZrG::name(int32_t i, int32_t j, int32_t k) const { return stats.group.name.get3(i, j, k); }
// Sums that pass the 32-bit range (results, stakes, payouts and their squares), handed out whole.
#define WIDE1(group, name) \
    double ZrG::name(int32_t i) const { return static_cast<double>(stats.group.name.get(i)); }
// A sum of 3,000,000,000 would not fit an int32_t, whose largest value is 2,147,483,647. As a
// double, an integer sum is exact up to 2^53 and is rounded to the nearest double beyond that.
#define WIDE2(group, name) \
    double ZrG::name(int32_t i, int32_t j) const { return static_cast<double>(stats.group.name.get2(i, j)); }
#define WIDE3(group, name) \
    double ZrG::name(int32_t i, int32_t j, int32_t k) const { return static_cast<double>(stats.group.name.get3(i, j, k)); }
// The parameter has no name because it is not used. A caller cannot tell this 0 from a real count
// of zero.
#define NONE1(name) \
    int32_t ZrG::name(int32_t) const { return 0; }

// A sum of squares kept as a single but read as a Long: rounded, halves to even. A sum beyond
// the Long range cannot be returned; the get reports the overflow in LastError and gives the
// nearest Long.
#define SINGLE_AS_LONG1(group, name) \
    int32_t ZrG::name(int32_t i) const { return SingleAsLong(stats.group.name.get(i), #name, lastError_); }

namespace {
// Rounds first, tests the range next and casts last, because casting a floating value outside the
// int32_t range is undefined in C++. The error text is written only on overflow; a good read
// leaves an earlier message standing.
int32_t SingleAsLong(float x, const char* name, std::string& error)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(static_cast<double>(x));
    // The comparison needs double. The largest int32_t, 2147483647, has no exact float, and as a
    // float it would become 2147483648, so a sum of just that size would pass the test and reach
    // the cast.
    if (r > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        error = std::string("Overflow reading ") + name;
        return std::numeric_limits<int32_t>::max();
    }
    // The lower limit itself is in range and is returned unchanged.
    if (r < static_cast<double>(std::numeric_limits<int32_t>::min())) {
        error = std::string("Overflow reading ") + name;
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(r);
}
} // namespace

// Each line defines one member function, and the macro fixes its return type, so moving an entry
// from LONG1 to WIDE1 also needs int32_t changed to double in the class. Entries with similar
// names can differ in kind: zxsttccntsqn comes whole as a double, while zxsttccntsqnf is rounded
// to a Long and can report an overflow.
LONG1(tc, zxsttccntocc)
LONG1(tc, zxsttccnthdw)
LONG1(tc, zxsttccnthdt)
LONG1(tc, zxsttccntpbj)
WIDE1(tc, zxsttccnttub)
WIDE1(tc, zxsttccnttwl)
LONG1(tc, zxsttccntspl)
SINGLE1(tc, zxsttccntsqr)
LONG1(tc, zxsttccntsqh)
WIDE1(tc, zxsttccntsqn)
LONG1(rc, zxstrccntocc)
LONG1(rc, zxstrccnthdw)
LONG1(rc, zxstrccnthdt)
LONG1(rc, zxstrccntpbj)
WIDE1(rc, zxstrccnttub)
WIDE1(rc, zxstrccnttwl)
LONG1(rc, zxstrccntspl)
WIDE1(ht, zxply1tablup)
WIDE1(ht, zxply1tabdpu)
LONG1(ht, zxhtvdocctab)
LONG1(ht, zxspvdocctab)
WIDE1(ht, zxtotunbethd)
WIDE1(ht, zxtotunbetsp)
LONG1(ht, zxwnbyhandtp)
DOUBLE1(ig, GetReport1)
DOUBLE1(ig, GetReport2)
DOUBLE1(ig, GetReport3)
LONG1(ht, zxpsbyhandtp)
LONG1(ht, zxwnbyhandsp)
LONG1(ht, zxpsbyhandsp)
LONG1(ig, zHardHitI)
LONG1(ig, zHardHitn)
LONG1(qv, zQVNwlsq)
NONE1(zQVNwlsqDAS)
NONE1(zQVNwlDAS)
WIDE1(dp, zxstatuwlhnd)
WIDE1(dp, zxstatbethnd)
LONG1(dp, zxstatwindep)
LONG1(dp, zxstattiedep)
LONG1(dp, zxstatTCdep)
LONG1(dp, zxstatRCdep)
LONG1(dp, zxstatspldep)
NONE1(zxstatskidep)
LONG1(bs, zxply1tableu1)
LONG1(bs, zxply1tableu2)
LONG1(bs, zxply1tableu4)
WIDE1(bs, zxply1tableu5)
WIDE1(bs, zxply1tableu6)
LONG1(dp, zxstatcrddep)
NONE1(zxstathndcnt)
LONG1(dp, zxstathndocc)
LONG1(dp, zxstathndocc2)
LONG2(sk, zxstreakunhr)
LONG2(sk, zxstreakhurs)
LONG2(sk, zxstreakhnds)
LONG2(sk, zxplymdeutab)
LONG1(seat, zxhndskptot1)
LONG1(fl, zxsttccntoccf)
LONG1(fl, zxsttccnthdwf)
LONG1(fl, zxsttccnthdtf)
LONG1(fl, zxsttccntpbjf)
WIDE1(fl, zxsttccnttubf)
WIDE1(fl, zxsttccnttwlf)
LONG1(fl, zxsttccntsplf)
SINGLE1(fl, zxsttccntsqrf)
LONG1(fl, zxsttccntsqhf)
SINGLE_AS_LONG1(fl, zxsttccntsqnf)
LONG1(inf, zxinf)
LONG1(inf, zxinfn)
LONG1(inf, zxinfu)
LONG1(inf, zxinfb)
LONG1(inf, zxinfnb)
LONG1(inf, zxinfub)
LONG1(rc, zxstrccnttubI)
LONG1(rc, zxstrccntINS)
LONG1(rc, zxstrccntDD)
LONG1(rc, zxstrccntINSub)
LONG1(rc, zxstrccntDDub)
LONG1(tc, zxsttccnttubI)
LONG1(tc, zxsttccntINS)
LONG1(tc, zxsttccntDD)
LONG1(tc, zxsttccntINSub)
LONG1(tc, zxsttccntDDub)
LONG1(tc, zxsttccntsplub)
LONG1(rc, zxstrccntsplub)
LONG1(rc, zxstrccntpbjub)
LONG1(tc, zxsttccntpbjub)
WIDE1(tc, zxsttccntDDwl)
LONG1(tc, zxsttccntINSwl)
WIDE1(tc, zxsttccntSPLwl)
WIDE1(rc, zxstrccntDDwl)
LONG1(rc, zxstrccntINSwl)
WIDE1(rc, zxstrccntSPLwl)
LONG1(seat, zxBonusN2)
LONG1(seat, zxBonusN3)
LONG1(seat, zxBonusN1)
LONG2(tr, zyBonusN)
LONG3(tr, zzBonusN)
WIDE3(tr, zzBonusN2)
DOUBLE1(seat, zxBonusU2)
DOUBLE1(seat, zxBonusU3)
DOUBLE1(seat, zxBonusU1)
WIDE2(tr, zyBonusU)
WIDE3(tr, zzBonusU)
LONG1(seat, zMiscPots)
LONG1(seat, zSessBankrupt)
LONG1(seat, zSessNum)
LONG1(seat, zSessTarget)
LONG1(seat, zSessLost)
LONG1(seat, zSessWon)
LONG1(qv, zQVNocc)
NONE1(zQVNspl)
LONG1(qv, zQVNwl)
NONE1(zindexDD)

} // namespace kel
