#pragma once
// A configuration written into a scratch data folder from byte-built records: a six-deck shoe,
// one player in seat 1, everything else off. Tests change single fields by their offsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/recordfile.h"
#include "records/inference.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel::test {

class ConfigFolder {
public:
    ConfigFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "engine";
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() / ("kelvane_engine_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetShoe(24, 96);
        sp.setI16(1148, 78);  // shuffle point: a deck and a half behind the cut card
        sp.setI16(3530, 4);   // split to four hands
        sp.setI16(3719, 1);   // the player's seat
        ss.setI16(1084, 1);   // players at the table
    }
    ~ConfigFolder() { std::filesystem::remove_all(dir); }

    // Nine values of `each` card and `tens` ten-valued cards.
    void SetShoe(int each, int tens)
    {
        for (int v = 1; v <= 9; ++v)
            sp.setI16(3620 + 2 * (v - 1), static_cast<int16_t>(each));
        sp.setI16(3620 + 18, static_cast<int16_t>(tens));
    }

    void Write(const std::string& name = "conf") const
    {
        ASSERT_TRUE(WriteRecord(dir / (name + ".zra"), 1, sp).ok());
        ASSERT_TRUE(WriteRecord(dir / (name + ".cfa"), 1, ss).ok());
    }
    // The data folder as the program hands it over: ending in a separator.
    std::string Path() const { return dir.string() + "/"; }

    std::filesystem::path dir;
    SimParamRecord sp;
    SimSetupRecord ss;
};

} // namespace kel::test
