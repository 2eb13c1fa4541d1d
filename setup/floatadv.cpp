#include "setup/floatadv.h"

namespace kel::setup {

FloatingSections::FloatingSections(const SimParamRecord& P)
{
    start_[0] = 1;
    for (int i = 1; i < kSections; ++i) {
        const int stored = P.FASectionStart(static_cast<size_t>(i));
        start_[static_cast<size_t>(i)] = stored != 0 ? stored : defaultStart(i);
    }
}

bool FloatingSections::set(int i, int v)
{
    if (i < 1 || i >= kSections || v < minimum(i) || v > maximum(i))
        return false;
    auto at = [this](int k) -> int& { return start_[static_cast<size_t>(k)]; };
    if (at(i) == v)
        return true;
    at(i) = v;
    // Each push is itself a change of the neighbour, which pushes on in turn. Within the ranges
    // (section i from i + 1 to 408 + i) a push never needs a value outside the neighbour's range.
    if (i > 1 && at(i - 1) >= v)
        set(i - 1, v - 1);
    if (i < kSections - 1 && at(i + 1) <= v)
        set(i + 1, v + 1);
    return true;
}

void FloatingSections::save(SimParamRecord& P) const
{
    for (int i = 1; i < kSections; ++i)
        P.setFASectionStart(static_cast<size_t>(i), static_cast<int16_t>(start_[static_cast<size_t>(i)]));
}

} // namespace kel::setup
