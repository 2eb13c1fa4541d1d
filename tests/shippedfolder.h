#pragma once
// A data folder of the test's own, seeded with every shipped file as a new user's folder is, and
// removed after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel::test {

class ShippedFolderTest : public ::testing::Test {
protected:
    // `prefix` names the folder under the system's temporary folder, with the test's name after it.
    explicit ShippedFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               (prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (e.is_regular_file())
                fs::copy_file(e.path(), dir_ / e.path().filename());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

} // namespace kel::test
