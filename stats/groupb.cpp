/*
 * Registers one builder under several table types wherever tables differ only in what they show.
 * The builder gets no type argument; the hand-type ones read it from the view when they run.
 */
#include "stats/groupb.h"

#include "stats/counttables.h"
#include "stats/handtypes.h"
#include "stats/sectiontables.h"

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
    using namespace handtype_type;
    // Both types share the 9-column layout. The builder picks 5 hand-type rows or 51 bet-size rows
    // from the view's table type.
    for (int type : {HandTypesWonLost, UnitsBetWonLost})
        registry.add(type, BuildHandTypesWonLost);
    for (int type : {HandTypesPercentages, UnitsBetPercentages})
        registry.add(type, BuildHandTypesPercentages);
    registry.add(section_type::FloatingAdvantage, BuildFloatingAdvantage);
    registry.add(section_type::FloatingAdvantagePercentages, BuildFloatingAdvantagePercentages);
    for (int type : {section_type::InferenceHandLength, section_type::InferenceDraw})
        registry.add(type, BuildInference);
}

} // namespace kel
