#pragma once
// One real run of the shipped sample configuration (six decks, one player) through the run
// driver on the standard engine, made once per test program from the seeds StandardEngineForTest
// gives (the same run at every try): 1,000,000 rounds with the detailed statistics and the
// win/loss log, whose bytes are kept.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/recordfile.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "run/rundriver.h"

namespace kel {

IZrG* StandardEngineForTest(); // a new engine object of the standard build

struct RealRun {
    bool ok = false;
    std::string error;
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    SimParamRecord param;
    SimSetupRecord setup;
    std::vector<char> log; // KLog.ZR as the run left it
};

inline const RealRun& SampleRun()
{
    static const RealRun run = [] {
        namespace fs = std::filesystem;
        RealRun r;
        const std::string sample = "Simple Sample Configuration";
        const fs::path dir = fs::temp_directory_path() / ("kel_charts_realrun_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename());
        auto fail = [&](const std::string& why) {
            r.error = why;
            fs::remove_all(dir);
            return std::move(r);
        };
        if (!ReadRecord(dir / (sample + ".zra"), 1, r.param).ok() || !ReadRecord(dir / (sample + ".cfa"), 1, r.setup).ok())
            return fail("the sample configuration does not read");
        r.param.setMassData(-1);
        r.param.setKeepLog(-1);
        r.param.setRounds(1'000'000);
        if (!WriteRecord(dir / (sample + ".zra"), 1, r.param).ok())
            return fail("the sample configuration does not write");
        UserSettingsRecord settings;
        settings.setSimName(sample);
        settings.setBatchIndex(1);
        OpenRecordFile settingsFile;
        if (!settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok() ||
            !settingsFile.write(1, settings).ok())
            return fail("the settings file does not write");
        IZrG* engine = StandardEngineForTest();
        fs::path resultsPath = DefaultResultsPath(dir);
        std::array<std::string, 201> batch;
        int16_t simRunning = -1, simAbort = 0, indexGenRun = 0;
        RunHooks hooks;
        hooks.engineFor = [engine](int, std::string*) -> IZrG* { return engine; };
        hooks.showMessage = [](const std::string&) {};
        RunController controller(RunContext{dir, settings, settingsFile, r.param, r.setup, *r.results, resultsPath,
                                            batch, simRunning, simAbort, indexGenRun},
                                 hooks);
        const RunOutcome out = controller.Run();
        settingsFile.close();
        if (out.end != RunEnd::Completed)
            return fail("the run did not complete: " + out.error);
        std::ifstream in(dir / "KLog.ZR", std::ios::binary);
        r.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove_all(dir);
        r.ok = true;
        return r;
    }();
    return run;
}

} // namespace kel
