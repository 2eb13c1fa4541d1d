#pragma once
// A scratch folder of its own, removed with everything in it when its owner goes: the name is
// `prefix` and a random number then `suffix`, made inside `parent` (a folder that already exists
// is never taken over). path() is empty when none could be made.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace kel {

class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& parent, std::string_view prefix, std::string_view suffix)
    {
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path p =
                parent / (std::string(prefix) + std::to_string(rd() % 100000000u) + std::string(suffix));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec) && !ec)
                path_ = p;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace kel
