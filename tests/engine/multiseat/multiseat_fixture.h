#pragma once
// A multi-seat engine on the shipped sample configuration and strategies, in a scratch data
// folder of the test's own: players and their hands, strategies and rules are set per test on
// the two records before the set-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "engine/multiseat_loop.h"
#include "engine/zrg.h"

namespace kel::test {

namespace cfg = benchcfg;

class MultiSeatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/')
                ch = '_';
        dir = std::filesystem::temp_directory_path() / ("kelvane_multiseat" + std::to_string(kBuildKind) + "_" + name);
        std::filesystem::remove_all(dir);
        Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "conf", cfg::FlatBasic());
        ASSERT_TRUE(st.ok()) << st.message();
        ASSERT_TRUE(ReadRecord(dir / "conf.zra", 1, sp).ok());
        ASSERT_TRUE(ReadRecord(dir / "conf.cfa", 1, ss).ok());
        sp.setI16(3717, 1);  // Multi-Tracking
        Seat({1});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Players with these hands each.
    void Seat(const std::vector<int>& hands)
    {
        sp.setByte(1117, static_cast<uint8_t>(hands.size()));
        for (size_t p = 0; p < 7; ++p)
            ss.setI16(1070, p, static_cast<int16_t>(p < hands.size() ? hands[p] : 1));
    }

    // Copies a shipped betting strategy into the folder.
    void ShipBetting(int n)
    {
        const std::string file = "sambet" + std::to_string(n) + ".zr";
        std::filesystem::copy_file(cfg::ShippedFolder(KELVANE_SOURCE_DIR) / file, dir / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void Write(const std::string& name = "conf")
    {
        ASSERT_TRUE(WriteRecord(dir / (name + ".zra"), 1, sp).ok());
        ASSERT_TRUE(WriteRecord(dir / (name + ".cfa"), 1, ss).ok());
    }

    std::unique_ptr<ZrG> Engine(uint64_t seed = 11, const std::string& name = "conf")
    {
        Write(name);
        auto z = std::make_unique<ZrG>();
        z->Path = dir.string() + "/";
        z->InitSeeded(seed);
        EXPECT_TRUE(z->NewSim(name)) << z->LastError();
        return z;
    }

    std::filesystem::path dir;
    SimParamRecord sp;
    SimSetupRecord ss;
};

} // namespace kel::test
