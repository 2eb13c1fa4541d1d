// The engine set-ups that fuzzing found reading or writing past a table, or converting a number
// no integer holds: each input in found/newsim is set up as the fuzz target sets it up (the
// shipped files with the input's files laid over them) and is now refused with its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "fuzz_support.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

const fs::path kFound = fs::path(KELVANE_TEST_DIR) / "found" / "newsim";

// Each found input and a part of the message it must give.
const std::map<std::string, std::string> kExpected = {
    {"hole-carding-table-sets", "Playing strategy 20001 needs 6 sets of playing tables with hole carding; the tables hold 3."},
    {"custom-tc-decks-not-finite", "The custom true-count table of player #1 in \"conf.zra\": \"Set Decks\" of row 1 is not a number."},
    {"heat-period-overflow", "The heat setting \"For y Hands\" of level 2 is 2147483647; it must lie between 0 and 2,000,000,000."},
};

TEST(FoundNewSimInputs, EachIsRefusedWithItsMessage)
{
    std::set<std::string> seen;
    for (const fs::directory_entry& e : fs::directory_iterator(kFound)) {
        const std::string name = e.path().filename().string();
        seen.insert(name);
        SCOPED_TRACE(name);
        const auto want = kExpected.find(name);
        ASSERT_NE(want, kExpected.end()) << "a found input without its expected message";

        const fs::path dir = fs::temp_directory_path() / ("kelvane_found_newsim_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const fs::directory_entry& f : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (f.is_regular_file())
                fs::copy_file(f.path(), dir / f.path().filename());
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(e.path(), bytes).ok());
        fuzz::ForEachPackedFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                [&](std::string_view file, std::span<const uint8_t> content) {
                                    fuzz::PutFile(dir, std::string(file), content);
                                });

        ZrG z;
        z.Path = dir.string() + "/";
        z.InitSeeded(1);
        EXPECT_FALSE(z.NewSim("conf"));
        EXPECT_NE(z.LastError().find(want->second), std::string::npos) << z.LastError();
        fs::remove_all(dir);
    }
    EXPECT_EQ(seen.size(), kExpected.size()) << "an expected input is missing from found/newsim";
}

} // namespace
} // namespace kel
