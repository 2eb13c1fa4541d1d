// Entry point of every test program. ctest runs each test case as its own process, many at once,
// and fixtures make their scratch folders under the temporary directory; giving each process a
// temporary directory of its own keeps parallel cases from sharing (and deleting) each other's
// folders. The per-user settings the program writes (the data folder's "Loc") go to a folder of
// the process's own as well, so no case reads what another one running beside it wrote, and none
// writes the user's own settings. The folder is removed when the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// With the sanitizers on (KELVANE_SANITIZE): fontconfig, loaded by Qt, keeps a few small blocks
// to the end of the process on purpose; those are no leak of ours. A finding shows its stack.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kelvane-test-XXXXXX").string();
    fs::path own;
    if (char* made = ::mkdtemp(pattern.data())) {
        own = made;
        ::setenv("TMPDIR", made, 1);
        const fs::path config = own / "config";
        fs::create_directories(config, ec);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (!own.empty())
        fs::remove_all(own, ec);
    return rc;
}
