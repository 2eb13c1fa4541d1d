#include "engine/stats_tables.h"

namespace kel {

void StatsTables::ClearForNewSim()
{
    // By depth.
    dp.zxstatcrddep.clear();
    dp.zxstathndocc.clear();
    dp.zxstathndocc2.clear();
    dp.zxstatuwlhnd.clear();
    dp.zxstatbethnd.clear();
    dp.zxstatwindep.clear();
    dp.zxstatRCdep.clear();
    dp.zxstatTCdep.clear();
    dp.zxstattiedep.clear();
    dp.zxstatspldep.clear();
    // By hand type.
    ht.zxply1tablup.clear();
    ht.zxply1tabdpu.clear();
    ht.zxhtvdocctab.clear();
    ht.zxspvdocctab.clear();
    ht.zxtotunbethd.clear();
    ht.zxtotunbetsp.clear();
    // Streaks.
    sk.zxstreakhnds.clear();
    sk.zxstreakhurs.clear();
    sk.zxstreakunhr.clear();
    // Floating advantage, all ten.
    fl = FloatStats{};
    // Counting by inference.
    inf = InferenceStats{};
    // By running count.
    rc.zxstrccntocc.clear();
    rc.zxstrccnthdw.clear();
    rc.zxstrccnthdt.clear();
    rc.zxstrccntpbj.clear();
    rc.zxstrccnttub.clear();
    rc.zxstrccnttwl.clear();
    rc.zxstrccntspl.clear();
}

} // namespace kel
