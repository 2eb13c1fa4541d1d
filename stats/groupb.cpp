#include "stats/groupb.h"

#include "stats/counttables.h"

namespace kel {

void AddGroupBTables(StatsTableRegistry& registry)
{
    using namespace count_type;
    for (int type : {TrueWonLost, RunningWonLost})
        registry.add(type, BuildCountWonLost);
    for (int type : {TruePercentages, RunningPercentages})
        registry.add(type, BuildCountPercentages);
    for (int type : {TrueCumulative, RunningCumulative})
        registry.add(type, BuildCountCumulative);
    for (int type : {StandardDeviations, Variances})
        registry.add(type, BuildCountDeviations);
}

} // namespace kel
