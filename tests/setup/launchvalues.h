#pragma once
// The program state a launch and a job chain refer to, held by a test.
#include <cstdint>
#include <memory>
#include <string>

#include "records/results.h"
#include "setup/startrun.h"

namespace kel::setup::test {

struct LaunchValues {
    int16_t IndexGenRun = 0, AutoSimAfter = 0, ExtendingRun = 0, SideBySide = 0, SimRunning = 0;
    std::string DozAvadePath;
    std::unique_ptr<ResultSet> Results = std::make_unique<ResultSet>();
    // The chain's side.
    int16_t ActivatePending = 0;
    std::string CurrentPageTool;

    LaunchState refs()
    {
        return {IndexGenRun, AutoSimAfter, ExtendingRun, Results, SideBySide, DozAvadePath, SimRunning};
    }
};

} // namespace kel::setup::test
