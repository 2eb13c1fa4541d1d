#include "engine/auxrandom.h"

#include <chrono>

namespace kel {

namespace {
uint64_t (*g_randomizeSource)() = nullptr;
} // namespace

void SetRandomizeSource(uint64_t (*source)()) { g_randomizeSource = source; }

void AuxRandom::Randomize()
{
    if (g_randomizeSource) {
        Seed(g_randomizeSource());
        return;
    }
    // Two clocks, so two objects seeded in the same tick of the wall clock still differ.
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(static_cast<uint64_t>(wall) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(mono));
}

} // namespace kel
