// The committed seed of the data folder is exactly what the generator writes, and holds what a
// complete program folder needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>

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
    EXPECT_EQ(files, 30 + 8 + 2);   // playing strategies, betting strategies, sounds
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
