// Generates the count index tables the shipped strategies carry and writes them as
// tools/shipgen/generated_indexes.inc: kelvane-indexgen [-j N] [output file]. The jobs run in N
// processes at once (default 1), each with an engine of its own; the file lists them in the jobs'
// order whatever N is. Then run kelvane-shipgen to write the strategies. With --only S only the
// jobs run on strategy S run, and their lines are printed instead of written. --help prints the
// usage; an unknown option is refused (exit status 2) before any work starts.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/recordfile.h"
#include "tools/indexgen/args.h"
#include "tools/indexgen/indexgen.h"

namespace fs = std::filesystem;
using namespace kel;

int main(int argc, char** argv)
{
    const indexgen::ParsedArgs parsed = indexgen::ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::printf("%s", indexgen::kUsage);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kelvane-indexgen: %s\n%s", parsed.error.c_str(), indexgen::kUsage);
        return indexgen::kUsageExit;
    }
    const int parallel = parsed.args.parallel;
    const int only = parsed.args.only;
    const fs::path output = parsed.args.output.empty()
                                ? fs::path(KELVANE_SOURCE_DIR) / "tools" / "shipgen" / "generated_indexes.inc"
                                : parsed.args.output;
    const fs::path work = fs::temp_directory_path() / ("kelvane-indexgen-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::printf("Calculating basic strategy...\n");
    std::fflush(stdout);
    const shipgen::ComboTables basic = shipgen::CalculateBasicTables();
    const bjcalc::HoleCardStrategy hole = shipgen::CalculateHoleCardStrategy();

    const auto jobs = shipgen::GeneratedIndexJobs();
    std::map<pid_t, size_t> running;
    bool failed = false;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid <= 0)
            return;
        const size_t j = running[pid];
        running.erase(pid);
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("%s, %d decks: %s\n", jobs[j].count, jobs[j].decks, ok ? "done" : "FAILED");
        std::fflush(stdout);
        failed = failed || !ok;
    };
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (only != 0 && jobs[j].seatStrategy != only)
            continue;
        while (static_cast<int>(running.size()) >= parallel)
            reap();
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            shipgen::GeneratedIndexTable t{};
            const Status st = indexgen::GenerateTable(KELVANE_SOURCE_DIR, work / ("job" + std::to_string(j)), jobs[j],
                                                      basic, hole, t);
            if (!st) {
                std::fprintf(stderr, "%s, %d decks: %s\n", jobs[j].count, jobs[j].decks, st.message().c_str());
                std::_Exit(1);
            }
            std::ofstream(work / ("job" + std::to_string(j) + ".line")) << indexgen::TableLine(jobs[j], t);
            std::_Exit(0);
        }
        if (pid < 0) {
            std::fprintf(stderr, "Cannot start a generator process.\n");
            failed = true;
            break;
        }
        running[pid] = j;
    }
    while (!running.empty())
        reap();
    if (failed) {
        fs::remove_all(work);
        return 1;
    }
    std::string text = only != 0 ? std::string() : indexgen::FileHead();
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (only != 0 && jobs[j].seatStrategy != only)
            continue;
        std::ifstream in(work / ("job" + std::to_string(j) + ".line"));
        std::stringstream line;
        line << in.rdbuf();
        text += line.str();
    }
    fs::remove_all(work);
    if (only != 0) {
        std::printf("%s", text.c_str());
        return 0;
    }
    if (Status st = WriteFileAtomic(output, text); !st) {
        std::fprintf(stderr, "%s\n", st.message().c_str());
        return 1;
    }
    std::printf("Index tables written to %s\n", output.string().c_str());
    return 0;
}
