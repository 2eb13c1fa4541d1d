// The committed seed of the data folder is exactly what the generator writes, and holds what a
// complete program folder needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>

#include "records/configfiles.h"
#include "tools/shipgen/shipgen.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ShippedFiles, CommittedFilesMatchTheGenerator)
{
    const fs::path dir = fs::temp_directory_path() / ("kelvane-shipgen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const kel::Status st = kel::shipgen::GenerateShippedData(dir);
    ASSERT_TRUE(st.ok()) << st.message();
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::path committed = kShipped / e.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is missing: run kelvane-shipgen";
        EXPECT_TRUE(Bytes(e.path()) == Bytes(committed)) << committed << " differs from the generator's output";
        ++files;
    }
    EXPECT_EQ(files, 30 + 8 + 4 + 2);   // playing and betting strategies, two configurations, sounds
    fs::remove_all(dir);
}

// The report templates: the first opens the page, the second closes it; simhtml3.txt also marks
// a complete program folder.
TEST(ShippedFiles, ReportTemplates)
{
    const std::string head = Bytes(kShipped / "simhtml2.txt"), tail = Bytes(kShipped / "simhtml3.txt");
    EXPECT_NE(head.find("<html>"), std::string::npos);
    EXPECT_NE(head.find("<body>"), std::string::npos);
    EXPECT_EQ(head.find("</body>"), std::string::npos);
    EXPECT_NE(tail.find("</body>"), std::string::npos);
    EXPECT_NE(tail.find("</html>"), std::string::npos);
}

// The included configurations open like any other and name strategies that ship.
TEST(ShippedFiles, SampleConfigurationsOpen)
{
    for (const char* name : {"Simple Sample Configuration", "QVd"}) {
        SCOPED_TRACE(name);
        kel::SimParamRecord param;
        kel::SimSetupRecord setup;
        const kel::ConfigReadResult r = kel::ReadConfigRecords(kShipped, name, param, setup);
        ASSERT_TRUE(r.opened);
        EXPECT_TRUE(r.status.ok()) << r.status.message();
        EXPECT_EQ(param.Decks(), 6);
        EXPECT_EQ(param.BonusPay(15), 15);   // blackjack pays 3 to 2
        EXPECT_EQ(param.PayScaleDone(), -1); // already in tenths: opening converts nothing
        EXPECT_EQ(setup.ConfigName(), name);
        for (size_t seat = 0; seat < kel::SimSetupRecord::kSeats; ++seat) {
            EXPECT_TRUE(fs::exists(kShipped / ("RUZ" + std::to_string(setup.PlayStrat(seat)) + ".dat")));
            EXPECT_TRUE(fs::exists(kShipped / ("sambet" + std::to_string(setup.BetStrat(seat)) + ".zr")));
        }
    }
}
