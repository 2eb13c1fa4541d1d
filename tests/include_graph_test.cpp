// The folder layout read from the source tree's #include lines: dependencies point downwards only,
// so no two top-level folders include each other, and the low folders include only what lies
// below them. tests/ and app/ (the top, which includes every window) are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

namespace kel {
namespace {

namespace fs = std::filesystem;

// One folder-level dependency and the first #include line that makes it.
struct Edge {
    std::string file;
    std::string header;
};
using Graph = std::map<std::string, std::map<std::string, Edge>>;

bool IsSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inc";
}

// The folders of the build: every top-level folder with its own CMakeLists.txt.
std::set<std::string> SourceFolders(const fs::path& root)
{
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name[0] != '.' && fs::exists(entry.path() / "CMakeLists.txt"))
            out.insert(name);
    }
    return out;
}

// The quoted includes, resolved beside the including file first and then from the tree's root,
// as the compiler finds them; system headers and generated files resolve to nothing.
Graph FolderGraph(const fs::path& root, const std::set<std::string>& skip)
{
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::set<std::string> folders = SourceFolders(root);
    Graph g;
    for (const std::string& from : folders) {
        if (skip.count(from))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / from)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, kInclude))
                    continue;
                fs::path target = entry.path().parent_path() / m[1].str();
                if (!fs::exists(target))
                    target = root / m[1].str();
                if (!fs::exists(target))
                    continue;
                const fs::path rel = fs::weakly_canonical(target).lexically_relative(fs::weakly_canonical(root));
                const std::string to = rel.begin()->string();
                if (to == from || !folders.count(to))
                    continue;
                g[from].try_emplace(to, Edge{entry.path().lexically_relative(root).string(), m[1].str()});
            }
        }
    }
    return g;
}

const Graph& TreeGraph()
{
    static const Graph g = FolderGraph(fs::path(KELVANE_SOURCE_DIR), {"tests", "app"});
    return g;
}

TEST(IncludeGraph, NoTwoFoldersIncludeEachOther)
{
    const Graph& g = TreeGraph();
    ASSERT_TRUE(g.count("engine")) << "no includes read under " << KELVANE_SOURCE_DIR;
    for (const auto& [a, targets] : g)
        for (const auto& [b, edge] : targets) {
            if (a > b || !g.count(b) || !g.at(b).count(a))
                continue;
            const Edge& back = g.at(b).at(a);
            ADD_FAILURE() << a << "/ and " << b << "/ include each other: " << edge.file << " includes \""
                          << edge.header << "\", " << back.file << " includes \"" << back.header << "\"";
        }
}

TEST(IncludeGraph, LowFoldersIncludeOnlyWhatLiesBelowThem)
{
    const struct Case {
        const char* folder;
        std::set<std::string> allowed;
    } cases[] = {
        // The engine libraries: the numbers and record layers and the input code they share
        // with the windows, never a folder that holds a window.
        {"engine", {"base", "records", "inputs"}},
        {"inputs", {"base", "records"}},
        {"records", {"base"}},
        {"base", {}},
        // The print service sits below every window, as ui/ does.
        {"print", {"base", "platform", "state", "ui"}},
        {"state", {"base", "records"}},
    };
    const Graph& g = TreeGraph();
    for (const Case& c : cases) {
        if (!g.count(c.folder))
            continue;
        for (const auto& [to, edge] : g.at(c.folder))
            EXPECT_TRUE(c.allowed.count(to)) << c.folder << "/ includes " << to << "/: " << edge.file << " includes \""
                                             << edge.header << "\"";
    }
}

// The check itself on a small tree with a loop through a relative include.
TEST(IncludeGraph, FindsALoopInASmallTree)
{
    const fs::path root = fs::temp_directory_path() / ("kelvane_include_graph_" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    for (const char* dir : {"low", "high", "app", "notes"})
        write(std::string(dir) + "/CMakeLists.txt", "");
    write("notes/readme.h", "");
    write("low/a.h", "#include <vector>\n#include \"low/b.h\"\n");
    write("low/b.h", "  #  include \"../high/w.h\"\n");
    write("high/w.h", "#include \"low/a.h\"\n#include \"missing/x.h\"\n");
    write("app/main.cpp", "#include \"high/w.h\"\n#include \"low/a.h\"\n");
    write("build/gen.h", "#include \"high/w.h\"\n");
    const Graph g = FolderGraph(root, {"app"});
    fs::remove_all(root);
    ASSERT_EQ(g.size(), 2u);
    ASSERT_EQ(g.at("low").size(), 1u);
    EXPECT_EQ(g.at("low").at("high").file, "low/b.h");
    EXPECT_EQ(g.at("low").at("high").header, "../high/w.h");
    ASSERT_EQ(g.at("high").size(), 1u);
    EXPECT_EQ(g.at("high").at("low").header, "low/a.h");
}

} // namespace
} // namespace kel
