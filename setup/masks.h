#pragma once
// Which set-up controls each simulator type shows: a Vantor run has no per-player betting, the
// index generator no payoffs, burn cards or betting units, and so on. One row per control; a
// row holds the set of simulator types (0 "Standard", 1 "Multi-Tracking", 2 "Vantor It!",
// 3 "ZeZurir", 4 "Real Shuffle") under which the control is visible.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kel::setup {

inline constexpr int kSimTypes = 5;
// The tip of "Keep a log" under a simulator other than Standard, where the box is disabled.
inline constexpr const char* kNoLogTip =
    "Only the Standard simulator keeps a win/loss log; this simulator writes none and leaves the last log as it was.";

// The note beside "Attach Inference Tables" under the Multi-Tracking and Real Shuffle simulators,
// which play every seat without counting by inference.
inline constexpr const char* kInferenceUnusedNote =
    "The Multi-Tracking and Real Shuffle simulators do not use inference tables; attached tables are kept but "
    "not read.";

constexpr uint8_t SimTypes(std::initializer_list<int> types)
{
    uint8_t bits = 0;
    for (int t : types)
        bits = static_cast<uint8_t>(bits | (1u << t));
    return bits;
}
constexpr uint8_t AllSimTypesBut(std::initializer_list<int> types)
{
    return static_cast<uint8_t>(~SimTypes(types) & 0x1F);
}

struct MaskRow {
    std::string_view name;
    int index;       // -1: not an array member
    uint8_t visible; // bit t set: visible under simulator type t
};

// Every control the simulator type shows or hides, in no particular order.
std::span<const MaskRow> SimTypeMask();
// True when the mask shows the control under type t (controls outside the mask: always).
bool VisibleUnder(std::string_view name, int index, int simType);

// The name of hand shuffle n (ush<n>.dat in `folder`), as the "Current Shuffle" panel shows it;
// a missing file shows no name, a damaged one (cut short, or out of range) its file name and mark.
std::string CurrentShuffleName(const std::filesystem::path& folder, int n);

} // namespace kel::setup
