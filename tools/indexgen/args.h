#pragma once
// The command line of kelvane-indexgen: kelvane-indexgen [-j N] [--only S] [output file], or
// --help. Read whole before any work starts, so a mistyped option never starts a generation.
#include <filesystem>
#include <string>
#include <vector>

namespace kel::indexgen {

struct Args {
    int parallel = 1;              // -j N: jobs run at once
    int only = 0;                  // --only S: only the jobs on strategy S, printed
    std::filesystem::path output;  // empty: tools/shipgen/generated_indexes.inc
};

struct ParsedArgs {
    Args args;
    bool help = false;   // --help: print kUsage and exit 0
    std::string error;   // not empty: print it and kUsage to the error stream and exit kUsageExit
};

inline constexpr int kUsageExit = 2;

inline constexpr const char* kUsage =
    "Usage: kelvane-indexgen [-j N] [--only S] [output file]\n"
    "Generates the count index tables of the shipped strategies and writes them to the output file\n"
    "(default tools/shipgen/generated_indexes.inc); then run kelvane-shipgen.\n"
    "  -j N        run N jobs at once, each in a process of its own (default 1)\n"
    "  --only S    run only the jobs on strategy S and print their lines instead of writing\n"
    "  -h, --help  print this text\n";

// `args` without the program name.
ParsedArgs ParseArgs(const std::vector<std::string>& args);

} // namespace kel::indexgen
