// The index generator's command line: options, --help, and the refusals that come before any work.
#include <gtest/gtest.h>

#include "tools/indexgen/args.h"

namespace kel::indexgen {
namespace {

TEST(IndexgenArgs, ReadsOptionsAndOutput)
{
    // An empty command line yields the defaults. The refusal text for `--only` asks for 1 or more,
    // so the 0 here marks the option as not given.
    ParsedArgs p = ParseArgs({});
    EXPECT_TRUE(p.error.empty());
    EXPECT_FALSE(p.help);
    EXPECT_EQ(p.args.parallel, 1);
    EXPECT_EQ(p.args.only, 0);
    EXPECT_TRUE(p.args.output.empty());
    p = ParseArgs({"-j", "4", "--only", "80", "out.inc"});
    EXPECT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.args.parallel, 4);
    EXPECT_EQ(p.args.only, 80);
    EXPECT_EQ(p.args.output, "out.inc");
    // Help wins over the unknown option behind it: `--bogus` alone is an error in the next test,
    // yet here `help` must still be set.
    for (const char* help : {"--help", "-h"}) {
        p = ParseArgs({"-j", "2", help, "--bogus"});
        EXPECT_TRUE(p.help) << help;
    }
}

TEST(IndexgenArgs, RefusesWhatItDoesNotKnow)
{
    // "4x" must fail as a whole, not be read as 4, and "-x" after "out.inc" is still taken as an
    // option.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"out.inc", "-x"}, "unknown option -x"},
        {{"-j"}, "-j needs a whole number of 1 or more"},
        {{"-j", "0"}, "-j needs a whole number of 1 or more"},
        {{"-j", "4x"}, "-j needs a whole number of 1 or more"},
        {{"--only", "-3"}, "--only needs a whole number of 1 or more"},
        {{"a.inc", "b.inc"}, "more than one output file: a.inc and b.inc"},
        {{""}, "the output file name is empty"},
    };
    for (const auto& c : cases) {
        const ParsedArgs p = ParseArgs(c.args);
        // The wording is compared exactly, so changing a message in ParseArgs means changing it
        // here too.
        EXPECT_EQ(p.error, c.error);
        EXPECT_FALSE(p.help);
    }
}

} // namespace
} // namespace kel::indexgen
