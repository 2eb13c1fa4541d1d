/*
 * Maps table types to builders, with related types sharing one builder and the remaining tables
 * having one each.
 */
#include "stats/groupc.h"

#include "stats/countdistrib.h"
#include "stats/extratables.h"
#include "stats/handdepth.h"

namespace kel {

void AddGroupCTables(StatsTableRegistry& registry)
{
    using namespace depth_type;
    // BuildHandDepth switches on the view's table type, and a type without a case there gets a
    // layout but no figures. A new depth type therefore needs both an entry here and a case there.
    for (int type : {WonLost, Percentages, Cumulative, CumPercentages})
        registry.add(type, BuildHandDepth);
    using namespace distrib_type;
    for (int type : {TrueDistributions, RunningDistributions, TrueCumDistributions, RunningCumDistributions})
        registry.add(type, BuildDistributions);
    for (int type : {TrueContributions, RunningContributions, TrueCumContributions, RunningCumContributions})
        registry.add(type, BuildContributions);
    using namespace extra_type;
    registry.add(Bonuses, BuildBonuses);
    registry.add(CustomBonuses, BuildCustomBonuses);
    registry.add(SessionData, BuildSessionData);
    registry.add(CustomSideBets, BuildCustomSideBets);
    registry.add(MiscellaneousStats, BuildMiscellaneous);
}

} // namespace kel
