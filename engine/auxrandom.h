#pragma once
// The general-purpose uniform generator for every chance event other than the shuffle positions
// (the RANMAR seeds, shuffle start offsets, heat periods, dealer errors, bonuses and the like).
// A 64-bit splitmix sequence; each value keeps 24 bits, the precision of a single.
#include <cstdint>

namespace kel {

class AuxRandom {
public:
    // A value in [0, 1).
    float operator()()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    }

    void Seed(uint64_t seed) { state_ = seed; }
    // Seeds from the system clock, or from the source SetRandomizeSource set.
    void Randomize();

private:
    uint64_t state_ = 0;
};

// Where Randomize takes its seed from: the clocks, unless a test that needs a whole run through
// the run driver to repeat sets a source of its own. nullptr puts the clocks back.
void SetRandomizeSource(uint64_t (*source)());

} // namespace kel
